// Registration of the Wi-Fi commands over the process's one shared Wi-Fi state.
#pragma once

#include "commands/registry.hpp"
#include "wifi/wifi_server.hpp"

namespace garolan::commands {

Status register_wifi_commands(CommandRegistry &registry, wifi::WifiShared &shared);

} // namespace garolan::commands
