// Browser mode: the UI served on the loopback address to the person's own browser, which is
// opened on a one-time address; the bridge then gives that page the host's commands.
#pragma once

#include "app/options.hpp"
#include "base/result.hpp"
#include "commands/registry.hpp"
#include "platform/platform.hpp"
#include "wifi/wifi_server.hpp"

namespace garolan {

struct BrowserModeHost {
  const commands::CommandRegistry &commands;
  platform::Environment environment;
  wifi::WifiShared &wifi; // the Wi-Fi sharing the page may start
};

// Serves until SIGINT or SIGTERM (Windows: the console closing). Fails when the port is taken.
Status run_browser_mode(const Options &options, const BrowserModeHost &host);

} // namespace garolan
