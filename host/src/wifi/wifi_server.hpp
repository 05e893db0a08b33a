// The Wi-Fi server as the commands drive it: the shared state under its one lock, the running
// flag, start (port choice, LAN address), stop and status.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.hpp"
#include "base/result.hpp"
#include "wifi/limits.hpp"
#include "wifi/runtime.hpp"
#include "wifi/server.hpp"

namespace garolan::wifi {

// Milliseconds since 1970 (UTC); tests give a clock of their own.
using Clock = std::function<std::int64_t()>;
std::int64_t system_now_ms();

struct ServerSettings {
  // 0.0.0.0 for the garage's network; the headless test entry listens on the loopback only.
  std::string listen_address = "0.0.0.0";
  // Targets of the LAN address probe, in order; none gives "127.0.0.1".
  std::vector<limits::ProbeTarget> probe_targets{limits::lan_probe_targets.begin(),
                                                 limits::lan_probe_targets.end()};
  // An answer that tells of a kept change goes out once the state file holds it. Only the load
  // benchmark turns this off, to measure what waiting for the disk costs.
  bool answer_after_state_file = true;
};

struct WifiShared {
  WifiShared(const assets::AssetStore &store, ServerSettings server_settings = {},
             Clock now = system_now_ms)
      : assets(store), settings(std::move(server_settings)), clock(std::move(now)) {
    // The state file's writer takes its pictures of the state under the same lock.
    runtime.state_writer.guard_with(mutex);
  }

  std::mutex mutex; // guards `runtime`
  WifiRuntime runtime;
  std::atomic<bool> running{false};
  // Each start bumps it; an accept loop ends as soon as it is no longer the current one, so a
  // stop followed at once by a start never leaves two listeners.
  std::atomic<std::uint64_t> generation{0};
  const assets::AssetStore &assets;
  ServerSettings settings;
  Clock clock;
};

// demarrer_serveur_wifi: publishes the snapshot when it parses, then opens the listener unless
// one runs. Answers the status object.
Result<Json> start_server(WifiShared &shared, std::uint16_t port, std::string_view snapshot_json);
// arreter_serveur_wifi: clears the running flag; the accept loop closes its listener.
void stop_server(WifiShared &shared);
// etat_serveur_wifi.
Json server_status(WifiShared &shared);

// The first address the probe targets give that is IPv4, not 127.x, not 0.0.0.0 and not
// 169.254.x; "127.0.0.1" when none does.
std::string probe_lan_address(const std::vector<limits::ProbeTarget> &targets);
bool usable_lan_address(std::string_view dotted);

// Ports tried before letting the system choose: [start, end).
struct PortRange {
  std::uint32_t start;
  std::uint32_t end;
};
PortRange port_range(std::uint16_t port);

// The dispatcher of the Wi-Fi server: API answers built under the lock and written after it is
// released, static files without it.
Dispatcher wifi_dispatcher(WifiShared &shared);

} // namespace garolan::wifi
