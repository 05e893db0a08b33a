// Content type of a served file, chosen by the ending of its name.
#pragma once

#include <string_view>

namespace garolan::assets {

// Compared without regard to case; unknown endings are served as bytes.
std::string_view content_type_for(std::string_view path);

} // namespace garolan::assets
