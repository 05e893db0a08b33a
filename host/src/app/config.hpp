// Built-in configuration values of the host: the links it may open, the opener it runs.
#pragma once

#include <array>
#include <string_view>

namespace garolan::config {

// Links the host agrees to open with the system: WhatsApp click-to-chat and the publisher's
// pages. Compared exactly, scheme and trailing "/" included.
inline constexpr std::array<std::string_view, 2> allowed_link_prefixes = {
    "https://wa.me/",
    "https://www.talvik.com/",
};

// Program that opens files and links on Linux; tests point GAROLAN_OPENER elsewhere so that
// no browser is ever launched from a test.
inline constexpr const char *linux_opener = "xdg-open";
inline constexpr const char *opener_override_env = "GAROLAN_OPENER";

// Overrides the web view's data folder (tests use a temporary one).
inline constexpr const char *data_dir_override_env = "GAROLAN_DATA_DIR";

// Browser mode: loopback only, default port outside the Wi-Fi server's range.
inline constexpr const char *browser_mode_address = "127.0.0.1";
inline constexpr int browser_mode_default_port = 47850;

} // namespace garolan::config
