// The desktop window: one web view on the embedded UI, with the native command bridge.
#pragma once

#include <string>

#include "app/command_registry.hpp"
#include "app/result.hpp"
#include "assets/asset_store.hpp"

namespace garolan::window {

struct WindowOptions {
  std::string data_dir;    // web view storage; empty means the user's data folder
  bool automation = false; // accept a WebDriver session (tests)
  bool report_timing = false; // print the page's paint and load times (benchmark)
};

// Custom scheme origin of the UI; IndexedDB data lives under it, so it never changes.
inline constexpr const char *scheme = "talvik";
inline constexpr const char *origin = "talvik://app/";

// Content security policy of every page the window loads.
inline constexpr const char *content_security_policy =
    "default-src 'self'; "
    "script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "worker-src 'self' blob:; "
    "connect-src 'self' http://127.0.0.1:* http://localhost:* https://127.0.0.1:* "
    "https://localhost:*";

// Runs the window until it closes. Fails when the window system or the web view cannot start.
Status run(const WindowOptions &options, const CommandRegistry &commands,
           const assets::AssetStore &store);

} // namespace garolan::window
