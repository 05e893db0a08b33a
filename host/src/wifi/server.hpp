// The HTTP/1.1 listener shared by browser mode and the Wi-Fi server: open a socket, accept
// connections while a running flag is set, one request per connection on its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "assets/asset_store.hpp"
#include "base/result.hpp"
#include "wifi/http.hpp"
#include "wifi/sockets.hpp"
#include "wifi/static_files.hpp"

namespace garolan::wifi {

// Writes the response of one request; an API handler calls it while holding its own lock.
using ResponseWriter = std::function<void(const Response &)>;
using Dispatcher = std::function<void(const Request &, const ResponseWriter &)>;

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
// listener. Blocks the calling thread.
using StillCurrent = std::function<bool()>;
void accept_loop_while(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                       StillCurrent still_current);
void accept_loop(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher);

// Reads one request from a connected socket, dispatches it and closes the socket.
void handle_connection(net::Handle socket, const Dispatcher &dispatcher);

// OPTIONS, then `api` (when it takes the request), then GET/HEAD static files, else 405.
// `api` answers false when the request is not one of its routes.
using ApiRoutes = std::function<bool(const Request &, const ResponseWriter &)>;
Dispatcher make_dispatcher(const assets::AssetStore &store, StaticOptions options,
                           ApiRoutes api = {});

} // namespace garolan::wifi
