// Start of garolan: shared Wi-Fi state, the native commands, then the window (or browser mode).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string_view>
#include <thread>
#include <unistd.h>

#include "app/browser_mode.hpp"
#include "app/config.hpp"
#include "app/identity.hpp"
#include "app/instance.hpp"
#include "app/options.hpp"
#include "assets/asset_store.hpp"
#include "base/text.hpp"
#include "commands/commands.hpp"
#include "commands/native.hpp"
#include "commands/registry.hpp"
#include "commands/wifi_commands.hpp"
#include "platform/platform.hpp"
#include "wifi/server.hpp"
#include "wifi/wifi_server.hpp"
#include "window/window.hpp"

namespace {

using namespace garolan;

int start_failed(const std::string &text) {
  std::cerr << identity::start_error_prefix << " : " << text << std::endl;
  return 1;
}

// The last save of the Wi-Fi state reaches the disk before the process ends. Without the state's
// lock: the writer takes it to picture the state.
void finish_state_file(wifi::WifiShared &shared) { wifi::flush_state_file(shared.runtime); }

void write_line(std::string line) {
  line += '\n';
  for (std::size_t at = 0; at < line.size();) {
    ssize_t written = ::write(STDOUT_FILENO, line.data() + at, line.size() - at);
    if (written <= 0)
      return;
    at += static_cast<std::size_t>(written);
  }
}

// One line of the standard input: a command name, then its JSON arguments (none: "{}"). The answer
// is the command's JSON on one line, or {"erreur": text}.
void answer_command_line(const commands::CommandRegistry &commands, std::string_view line) {
  line = trim_ascii_blanks(line);
  if (line.empty())
    return;
  const std::size_t space = line.find(' ');
  const std::string name(line.substr(0, space));
  const std::string_view rest =
      space == std::string_view::npos ? std::string_view() : trim_ascii_blanks(line.substr(space));
  Result<std::string> answer = commands.invoke(name, rest.empty() ? "{}" : rest);
  if (!answer) {
    write_line(wifi::to_json_text(Json{{"erreur", answer.error()}}));
    return;
  }
  // The Wi-Fi commands answer JSON text inside a JSON string, as the bridge carries it.
  Result<Json> value = wifi::parse_json(answer.value());
  if (value && value.value().is_string())
    write_line(value.value().get<std::string>());
  else
    write_line(answer.value());
}

// The main device's commands from the standard input, one per line, until it ends. Plain reads
// and writes of the descriptors: the thread may still be waiting when the process exits.
void serve_commands_from_stdin(const commands::CommandRegistry &commands) {
  std::string buffered;
  char chunk[65536];
  while (true) {
    ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got <= 0)
      return;
    buffered.append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; (end = buffered.find('\n')) != std::string::npos;) {
      answer_command_line(commands, std::string_view(buffered).substr(0, end));
      buffered.erase(0, end + 1);
    }
  }
}

// Headless Wi-Fi server for tests and load benchmarks: the real server and API on the loopback
// address, started from a snapshot file as the main device would start it. Prints the status
// object, answers the main device's commands given on the standard input, and serves until
// SIGINT or SIGTERM.
int run_headless_wifi(const Options &options, wifi::WifiShared &shared,
                      const commands::CommandRegistry &commands) {
  platform::prepare_stop_wait();
  std::ifstream file(options.wifi_snapshot, std::ios::binary);
  if (!file)
    return start_failed("instantané illisible : " + options.wifi_snapshot);
  std::string snapshot((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!wifi::parse_json(snapshot))
    return start_failed("instantané JSON invalide");

  Result<Json> status = wifi::start_server(shared, options.port.value_or(0), snapshot);
  if (!status)
    return start_failed(status.error());
  std::cout << wifi::to_json_text(status.value()) << std::endl;
  std::thread(serve_commands_from_stdin, std::cref(commands)).detach();

  platform::wait_for_stop();
  wifi::stop_server(shared);
  finish_state_file(shared);
  return 0;
}

// The headless server listens on the loopback address only and reports 127.0.0.1: it exists for
// tests and benchmarks on this machine. The load benchmark may ask it to answer before the state
// file is written, as the server once did, to show what durability costs.
wifi::ServerSettings headless_settings(const Options &options) {
  if (options.wifi_snapshot.empty())
    return {};
  const char *deferred = std::getenv(config::bench_deferred_write_env);
  return wifi::ServerSettings{.listen_address = "127.0.0.1",
                              .probe_targets = {},
                              .answer_after_state_file =
                                  deferred == nullptr || std::string_view(deferred) != "1"};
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
  if (options.version) {
    std::cout << identity::app_name << ' ' << identity::version << std::endl;
    return 0;
  }

  // Connections are capped by the server itself, far below the hard limit; should the raise be
  // refused, that cap still holds.
  (void)platform::raise_descriptor_limit();
  const platform::Environment environment = platform::process_environment();
  // Lives until the process ends and is never destroyed: detached connection threads may still
  // hold it while the process exits.
  wifi::WifiShared &wifi_shared =
      *new wifi::WifiShared(assets::AssetStore::builtin(), headless_settings(options));
  wifi_shared.runtime.state_root = options.state_dir.empty()
                                       ? platform::local_app_data_folder(environment)
                                       : platform::path_from_utf8(options.state_dir);

  // Never destroyed either: a command may still be running on its own thread (the window's, or
  // the headless server's command line) while the process exits.
  commands::CommandRegistry &commands = *new commands::CommandRegistry;
  Status registered = commands::register_native_commands(commands, environment);
  if (registered)
    registered = commands::register_wifi_commands(commands, wifi_shared);
  if (!registered)
    return start_failed(registered.error());

  if (!options.wifi_snapshot.empty())
    return run_headless_wifi(options, wifi_shared, commands);

  // Without an embedded window, browser mode is the program: one per data folder, as the window.
  if (!window::has_embedded_window()) {
    auto running = instance::claim_for_browser_mode(
        options.data_dir, options.port.value_or(config::browser_mode_default_port), environment);
    if (running) {
      std::cout << *running << std::endl;
      return 0;
    }
  }
  if (options.browser_mode || !window::has_embedded_window()) {
    Status served = run_browser_mode(options, BrowserModeHost{commands, environment, wifi_shared});
    return served ? 0 : start_failed(served.error());
  }

  window::WindowOptions window_options{
      options.data_dir, options.automation, options.report_timing, options.print_file, {}, {}};
  if (window_options.data_dir.empty()) {
    if (const char *override_dir = std::getenv(config::data_dir_override_env))
      window_options.data_dir = override_dir;
  }
  instance::prepare_window(window_options, environment);
  auto invoke = [&commands](std::string_view name, std::string_view args_json) {
    return commands.invoke(name, args_json);
  };
  auto receive_file = [environment](std::string_view args_json, std::string_view bytes) {
    return commands::save_local_file_body(args_json, bytes, environment);
  };
  Status ran = window::run(window_options, invoke, receive_file, assets::AssetStore::builtin());
  finish_state_file(wifi_shared);
  if (!ran)
    return start_failed(ran.error());
  return 0;
}
