// Start of garolan: shared Wi-Fi state, the native commands, then the window (or browser mode).
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/command_registry.hpp"
#include "app/config.hpp"
#include "app/identity.hpp"
#include "app/options.hpp"
#include "assets/asset_store.hpp"
#include "commands/commands.hpp"
#include "platform/platform.hpp"
#include "wifi/runtime.hpp"
#include "wifi/server.hpp"
#include "window/window.hpp"

namespace {

using namespace garolan;

int start_failed(const std::string &text) {
  std::cerr << identity::start_error_prefix << " : " << text << std::endl;
  return 1;
}

// Browser mode: the same UI on the loopback address, without window, bridge or host marker.
int run_browser_mode(const Options &options) {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Blocked before any thread starts so that only the wait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto port = options.port.value_or(config::browser_mode_default_port);
  Result<wifi::Listener> listener = wifi::open_listener(config::browser_mode_address, port);
  if (!listener) return start_failed("port " + std::to_string(port) + " : " + listener.error());

  std::atomic<bool> running{true};
  wifi::StaticOptions statics{.host_marker = false, .index_for_missing_files = false};
  std::thread server(wifi::accept_loop, listener.value(), std::cref(running),
                     wifi::make_dispatcher(assets::AssetStore::builtin(), statics));
  std::cout << identity::app_name << " — mode navigateur : http://" << config::browser_mode_address
            << ':' << listener.value().port << '/' << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  running = false;
  server.join();
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  Result<Options> parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::cerr << parsed.error() << '\n' << usage_text;
    return 2;
  }
  const Options &options = parsed.value();
  if (options.help) {
    std::cout << usage_text;
    return 0;
  }

  // Lives until the process ends; the Wi-Fi commands share it.
  static wifi::WifiShared wifi_shared;

  CommandRegistry commands;
  Status registered = commands::register_native_commands(commands, platform::process_environment());
  if (!registered) return start_failed(registered.error());

  if (options.browser_mode) return run_browser_mode(options);

  window::WindowOptions window_options{options.data_dir, options.automation,
                                      options.report_timing};
  if (window_options.data_dir.empty()) {
    if (const char *override_dir = std::getenv(config::data_dir_override_env))
      window_options.data_dir = override_dir;
  }
  Status ran = window::run(window_options, commands, assets::AssetStore::builtin());
  if (!ran) return start_failed(ran.error());
  return 0;
}
