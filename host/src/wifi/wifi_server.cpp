// Start, stop and status of the Wi-Fi server; the LAN address probe.
#include "wifi/wifi_server.hpp"

#include <chrono>
#include <system_error>
#include <thread>

#include "wifi/routes.hpp"
#include "wifi/sockets.hpp"

namespace garolan::wifi {
namespace {

// Opens the listener on the first port of the range that binds, else on a system port.
Result<Listener> open_wifi_listener(const std::string &address, std::uint16_t port) {
  PortRange range = port_range(port);
  for (std::uint32_t candidate = range.start; candidate < range.end; ++candidate) {
    Result<net::Handle> bound = bind_and_listen(address, static_cast<std::uint16_t>(candidate));
    if (bound)
      return finish_listener(bound.value());
  }
  Result<net::Handle> any = bind_and_listen(address, 0);
  if (!any)
    return failure("Impossible d'ouvrir le port Wi-Fi local : " + any.error());
  return finish_listener(any.value());
}

} // namespace

std::int64_t system_now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

PortRange port_range(std::uint16_t port) {
  std::uint32_t start = port == 0 ? limits::default_port : port;
  std::uint32_t end = std::min<std::uint32_t>(start + limits::ports_tried, limits::highest_port);
  return {start, end};
}

bool usable_lan_address(std::string_view dotted) {
  // Four decimal parts of at most three digits, each up to 255.
  int parts = 0;
  for (std::size_t at = 0; at <= dotted.size(); ++parts) {
    std::size_t dot = std::min(dotted.find('.', at), dotted.size());
    std::string_view part = dotted.substr(at, dot - at);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(part)) > 255)
      return false;
    at = dot + 1;
  }
  if (parts != 4)
    return false;
  return !dotted.starts_with("127.") && dotted != "0.0.0.0" && !dotted.starts_with("169.254");
}

std::string probe_lan_address(const std::vector<limits::ProbeTarget> &targets) {
  for (const limits::ProbeTarget &target : targets) {
    std::optional<std::string> local = net::outgoing_address(target.address, target.port);
    if (local && usable_lan_address(*local))
      return *local;
  }
  return "127.0.0.1";
}

Result<Json> start_server(WifiShared &shared, std::uint16_t port, std::string_view snapshot_json) {
  // Held for the whole command, like every Wi-Fi command: two starts never race to listen.
  std::scoped_lock lock(shared.mutex);
  WifiRuntime &state = shared.runtime;
  if (Result<Json> snapshot = parse_json(snapshot_json); snapshot) {
    publish_snapshot(state, std::move(snapshot).value());
    load_state_file(state, shared.clock());
  }
  if (shared.running.load())
    return status_object(state, true, shared.clock());

  Result<Listener> listener = open_wifi_listener(shared.settings.listen_address, port);
  if (!listener)
    return failure(listener.error());
  state.ip = probe_lan_address(shared.settings.probe_targets);
  state.port = listener.value().port;
  const std::uint64_t generation = ++shared.generation;
  shared.running = true;
  try {
    std::thread([&shared, generation, open = listener.value()] {
      accept_loop_while(open, shared.running, wifi_dispatcher(shared),
                        [&shared, generation] { return shared.generation.load() == generation; });
    }).detach();
  } catch (const std::system_error &error) {
    shared.running = false;
    Listener unused = listener.value();
    close_listener(unused);
    return failure(std::string("Impossible d'ouvrir le port Wi-Fi local : ") + error.what());
  }
  return status_object(state, true, shared.clock());
}

void stop_server(WifiShared &shared) { shared.running = false; }

Json server_status(WifiShared &shared) {
  std::scoped_lock lock(shared.mutex);
  return status_object(shared.runtime, shared.running.load(), shared.clock());
}

Dispatcher wifi_dispatcher(WifiShared &shared) {
  ApiRoutes api{[](const Request &request) { return is_api_route(request); },
                [&shared](const Request &request) -> std::optional<Response> {
                  ApiAnswer answer;
                  {
                    // Held while the answer is built, never while it is written: requests and
                    // commands still apply one at a time, and a phone that reads slowly holds up no
                    // one.
                    std::scoped_lock lock(shared.mutex);
                    answer = answer_api(shared.runtime, request, shared.clock());
                  }
                  // What the answer tells is on disk first. When it cannot be written the phone
                  // gets no answer, keeps the change in its queue and sends it again.
                  if (shared.settings.answer_after_state_file &&
                      !wait_for_state_file(shared.runtime, answer.durable))
                    return std::nullopt;
                  return Response{answer.status, "application/json; charset=utf-8",
                                  std::move(answer.json), std::move(answer.tail)};
                }};
  return make_dispatcher(shared.assets, StaticOptions{}, std::move(api));
}

} // namespace garolan::wifi
