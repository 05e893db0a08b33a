// Fixed identity of the program as the start sequence shows it.
#pragma once

#include "base/product.hpp"

namespace garolan::identity {

inline constexpr const char *app_name = product::name;
inline constexpr const char *version = product::version;
inline constexpr const char *start_error_prefix = "Erreur au démarrage de l'application TALVIK";

} // namespace garolan::identity
