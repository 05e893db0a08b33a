// Static answers of the host's HTTP servers: the embedded UI files and the index page.
#pragma once

#include <string>
#include <string_view>

#include "assets/asset_store.hpp"
#include "wifi/http.hpp"

namespace garolan::wifi {

inline constexpr std::string_view host_marker_tag =
    R"(<meta name="talvik-wifi-host" content="1" />)";

struct StaticOptions {
  // The Wi-Fi server marks the index page so the UI knows it runs on a collaborator's device;
  // browser mode serves the page as the main device would see it.
  bool host_marker = true;
  // The Wi-Fi server answers a missing file name with the stored index page; browser mode
  // answers 404 so a broken build shows up at once.
  bool index_for_missing_files = true;
  // Further tags the index page carries at the end of its head (browser mode's bridge script).
  std::string head_tags = {};
};

// The index page, marked when asked.
Response index_page(const assets::AssetStore &store, const StaticOptions &options);

// GET and HEAD of any path that is not an API call.
Response static_response(const assets::AssetStore &store, std::string_view path,
                         const StaticOptions &options);

} // namespace garolan::wifi
