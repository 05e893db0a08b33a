// The sanitized builds test the servers with fixture assets of their own: the embedded UI, made by
// the main build, is not part of them.
#include "assets/asset_store.hpp"

namespace garolan::assets {

std::span<const EmbeddedFile> embedded_files() { return {}; }

} // namespace garolan::assets
