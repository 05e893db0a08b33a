// Browser mode's start: the fixed loopback port (its browser storage is tied to it, so a busy port
// is an error, never a silent move to another), the bridge's secret, the browser opened on it, then
// serving until asked to stop.
#include "app/browser_mode.hpp"

#include <atomic>
#include <iostream>
#include <memory>
#include <thread>

#include "app/browser_bridge.hpp"
#include "app/config.hpp"
#include "app/identity.hpp"
#include "assets/asset_store.hpp"
#include "commands/native.hpp"
#include "wifi/server.hpp"

namespace garolan {
namespace {

std::string busy_port_text(std::uint16_t port, const std::string &reason) {
  return "le port " + std::to_string(port) + " de cet ordinateur est déjà pris (" + reason +
         "). L'application est peut-être déjà ouverte dans le navigateur : utilisez cet onglet. "
         "Sinon, fermez le programme qui occupe ce port ; changer de port avec --port ouvrirait "
         "l'application sans les données enregistrées dans ce navigateur.";
}

} // namespace

Status run_browser_mode(const Options &options, const BrowserModeHost &host) {
  platform::prepare_stop_wait();
  const std::uint16_t wanted = options.port.value_or(config::browser_mode_default_port);
  Result<wifi::Listener> listener = wifi::open_listener(config::browser_mode_address, wanted);
  if (!listener)
    return failure(busy_port_text(wanted, listener.error()));
  const std::uint16_t port = listener.value().port;

  Result<bridge::BridgeSettings> settings = bridge::make_settings(port);
  if (!settings) {
    wifi::Listener unused = listener.value();
    wifi::close_listener(unused);
    return failure("secret du navigateur impossible à tirer : " + settings.error());
  }
  const commands::CommandRegistry &commands = host.commands;
  const platform::Environment environment = host.environment;
  auto the_bridge = std::make_shared<const bridge::BrowserBridge>(
      settings.value(),
      [&commands](std::string_view name, std::string_view args_json) {
        return commands.invoke(name, args_json);
      },
      [environment](std::string_view args_json, std::string_view bytes) {
        return commands::save_local_file_body(args_json, bytes, environment);
      });

  std::atomic<bool> running{true};
  wifi::StaticOptions statics{.host_marker = false, .index_for_missing_files = false};
  std::thread server(
      wifi::accept_loop_limited, listener.value(), std::cref(running),
      bridge::make_bridge_dispatcher(the_bridge, assets::AssetStore::builtin(), statics),
      [the_bridge](const wifi::Request &request) { return the_bridge->body_limit(request); });

  // The first line keeps its form: scripts read the port from it.
  std::cout << identity::app_name << " — mode navigateur : http://" << config::browser_mode_address
            << ':' << port << '/' << std::endl;
  const std::string opening = the_bridge->opening_address();
  bool opened = false;
  if (platform::has_desktop_session(environment)) {
    Status started = platform::open_link(opening, environment);
    opened = started.ok();
    if (!opened)
      std::cout << "Ouverture du navigateur impossible : " << started.error() << std::endl;
  }
  if (opened) {
    std::cout << "Application ouverte dans le navigateur." << std::endl;
  } else {
    // No browser of this session to open: the person opens it by hand, once.
    std::cout << "Ouvrez cette adresse dans le navigateur de cet ordinateur (valable une fois) : "
              << opening << std::endl;
  }

  platform::wait_for_stop();
  running = false;
  server.join();
  wifi::stop_server(host.wifi);
  wifi::flush_state_file(host.wifi.runtime);
  return success();
}

} // namespace garolan
