// The servers' connection handling over the socket layer: a non-blocking accept loop polled on a
// pause, blocking connections with read/write timeouts, one thread per connection.
#include "wifi/server.hpp"

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "wifi/limits.hpp"
#include "wifi/sockets.hpp"

namespace garolan::wifi {
namespace {

// Reads until the head is complete; nothing when the client stalls, closes or overflows.
std::optional<std::string> read_head(net::Handle socket, std::size_t &head_size) {
  std::string buffer;
  char chunk[limits::read_chunk];
  while (buffer.size() <= limits::header_limit) {
    long got = net::receive_some(socket, chunk, sizeof chunk);
    if (got <= 0)
      return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(got));
    if (auto end = head_end(buffer)) {
      head_size = *end;
      return buffer;
    }
  }
  return std::nullopt;
}

void read_body(net::Handle socket, Request &request, std::string_view already) {
  request.body.assign(already.substr(0, request.content_length));
  char chunk[limits::read_chunk];
  while (request.body.size() < request.content_length) {
    std::size_t missing = request.content_length - request.body.size();
    long got = net::receive_some(socket, chunk, std::min(missing, sizeof chunk));
    if (got <= 0)
      return; // a short body is used as it is
    request.body.append(chunk, static_cast<std::size_t>(got));
  }
}

// The head in one write, then the body and its shared tail in one gathered write. Write errors
// are ignored: the connection closes anyway.
void write_response(net::Handle socket, const Response &response) {
  const std::string head = response_head(response);
  const std::string_view head_piece[] = {head};
  if (!net::send_all(socket, head_piece))
    return;
  std::vector<std::string_view> body{response.body};
  for (const auto &part : response.tail)
    body.emplace_back(*part);
  (void)net::send_all(socket, body);
}

} // namespace

Result<net::Handle> bind_and_listen(const std::string &address, std::uint16_t port) {
  return net::listen_tcp(address, port, limits::listen_backlog);
}

Result<Listener> finish_listener(net::Handle socket) {
  Result<std::uint16_t> port = net::bound_port(socket);
  if (!port) {
    net::close_socket(socket);
    return failure("Adresse locale indisponible : " + port.error());
  }
  if (Status made = net::set_blocking(socket, false); !made) {
    net::close_socket(socket);
    return failure("Configuration socket impossible : " + made.error());
  }
  return Listener{socket, port.value()};
}

Result<Listener> open_listener(const std::string &address, std::uint16_t port) {
  Result<net::Handle> bound = bind_and_listen(address, port);
  if (!bound)
    return failure(bound.error());
  return finish_listener(bound.value());
}

void close_listener(Listener &listener) {
  net::close_socket(listener.fd);
  listener.fd = net::no_handle;
}

void accept_loop(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher) {
  accept_loop_while(listener, running, std::move(dispatcher), {});
}

void accept_loop_while(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                       StillCurrent still_current) {
  auto shared = std::make_shared<const Dispatcher>(std::move(dispatcher));
  while (running.load() && (!still_current || still_current())) {
    bool idle = false;
    std::optional<net::Handle> client = net::accept_client(listener.fd, idle);
    if (!client) {
      // The idle pause ends early when a client arrives, so a lone phone never waits for it.
      if (idle)
        net::wait_for_client(listener.fd, limits::accept_idle_pause);
      else
        std::this_thread::sleep_for(limits::accept_error_pause);
      continue;
    }
    try {
      std::thread([socket = *client, shared] { handle_connection(socket, *shared); }).detach();
    } catch (const std::system_error &) {
      // Out of threads: drop this client rather than the whole server.
      net::close_socket(*client);
      std::this_thread::sleep_for(limits::accept_error_pause);
    }
  }
  close_listener(listener);
}

void handle_connection(net::Handle socket, const Dispatcher &dispatcher) {
  // Accepted sockets may inherit non-blocking mode; requests are read blocking with timeouts.
  // Should that fail, the first read finds nothing and the connection is closed unanswered.
  (void)net::set_blocking(socket, true);
  net::set_timeouts(socket, limits::io_timeout);

  std::size_t head_size = 0;
  std::optional<std::string> buffer = read_head(socket, head_size);
  std::optional<Request> request;
  if (buffer)
    request = parse_head(std::string_view(*buffer).substr(0, head_size));
  if (request) {
    read_body(socket, *request, std::string_view(*buffer).substr(head_size));
    dispatcher(*request, [socket](const Response &response) { write_response(socket, response); });
  }
  net::finish_socket(socket);
}

Dispatcher make_dispatcher(const assets::AssetStore &store, StaticOptions options, ApiRoutes api) {
  return
      [&store, options, api = std::move(api)](const Request &request, const ResponseWriter &write) {
        if (request.method == "OPTIONS")
          return write(Response{204, "text/plain", {}});
        if (api && api(request, write))
          return;
        if (request.method == "GET" || request.method == "HEAD")
          return write(static_response(store, request.path, options));
        write(text_response(405, "Method Not Allowed"));
      };
}

} // namespace garolan::wifi
