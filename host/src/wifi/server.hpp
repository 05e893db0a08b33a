// The HTTP/1.1 listener shared by browser mode and the Wi-Fi server: open a socket, accept
// connections while a running flag is set, one request per connection, answered by a bounded pool
// of worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "assets/asset_store.hpp"
#include "base/result.hpp"
#include "wifi/http.hpp"
#include "wifi/sockets.hpp"
#include "wifi/static_files.hpp"

namespace garolan::wifi {

// The answer to one request, or nothing to close the connection without a reply. The server
// writes it after the dispatcher has returned: a handler lets go of any lock of its own before
// returning, so that a client reading slowly never holds anyone else up.
using Dispatcher = std::function<std::optional<Response>(const Request &)>;

struct Listener {
  net::Handle fd = net::no_handle;
  std::uint16_t port = 0;
};

// Binds and listens on an IPv4 address; port 0 lets the system choose. The error is the
// system's text.
Result<net::Handle> bind_and_listen(const std::string &address, std::uint16_t port);
// Reads back the bound port and makes the socket non-blocking; closes it on failure.
Result<Listener> finish_listener(net::Handle socket);
// Both steps at once (browser mode).
Result<Listener> open_listener(const std::string &address, std::uint16_t port);
void close_listener(Listener &listener);

// Accepts until `running` is cleared (or `still_current` answers false), then closes the
// listener; connections already accepted are still answered. Blocks the calling thread.
using StillCurrent = std::function<bool()>;
void accept_loop_while(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                       StillCurrent still_current);
void accept_loop(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher);
// The largest body a request may send, decided from its head. A server given one reads the
// declared body whole up to that size and refuses a larger one with 413 before reading it; without
// one, a body is cut to the Wi-Fi limit.
using BodyLimit = std::function<std::uint64_t(const Request &)>;
void accept_loop_limited(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                         BodyLimit body_limit);

// How long a body or a response of this size may take on the wire.
std::chrono::milliseconds transfer_time(std::size_t bytes);

// The API's part of a server: whether a request is one of its routes, and its answer.
struct ApiRoutes {
  std::function<bool(const Request &)> takes;
  Dispatcher answer;
};

// OPTIONS, then the API routes, then GET/HEAD static files, else 405.
Dispatcher make_dispatcher(const assets::AssetStore &store, StaticOptions options,
                           ApiRoutes api = {});

} // namespace garolan::wifi
