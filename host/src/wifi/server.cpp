// POSIX sockets: a non-blocking accept loop polled on a pause, blocking connections with
// read/write timeouts, one thread per connection.
#include "wifi/server.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

std::string system_error(int code) { return std::strerror(code); }

void set_timeouts(int fd) {
  timeval timeout{};
  timeout.tv_sec = static_cast<time_t>(limits::io_timeout.count());
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0)
      return; // write errors are ignored: the connection closes anyway
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// The body and its shared tail in one gathered write, resumed after partial sends.
void write_body(int fd, const Response &response) {
  std::vector<iovec> pieces;
  pieces.push_back({const_cast<char *>(response.body.data()), response.body.size()});
  for (const auto &part : response.tail)
    pieces.push_back({const_cast<char *>(part->data()), part->size()});
  std::size_t first = 0;
  while (first < pieces.size()) {
    if (pieces[first].iov_len == 0) {
      ++first;
      continue;
    }
    msghdr message{};
    message.msg_iov = pieces.data() + first;
    message.msg_iovlen = std::min<std::size_t>(pieces.size() - first, IOV_MAX);
    ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent <= 0)
      return; // write errors are ignored: the connection closes anyway
    auto left = static_cast<std::size_t>(sent);
    while (left > 0 && first < pieces.size()) {
      std::size_t taken = std::min(left, pieces[first].iov_len);
      pieces[first].iov_base = static_cast<char *>(pieces[first].iov_base) + taken;
      pieces[first].iov_len -= taken;
      left -= taken;
      if (pieces[first].iov_len == 0)
        ++first;
    }
  }
}

// Reads until the head is complete; nothing when the client stalls, closes or overflows.
std::optional<std::string> read_head(int fd, std::size_t &head_size) {
  std::string buffer;
  char chunk[limits::read_chunk];
  while (buffer.size() <= limits::header_limit) {
    ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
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

void read_body(int fd, Request &request, std::string_view already) {
  request.body.assign(already.substr(0, request.content_length));
  char chunk[limits::read_chunk];
  while (request.body.size() < request.content_length) {
    std::size_t missing = request.content_length - request.body.size();
    ssize_t got = ::recv(fd, chunk, std::min(missing, sizeof chunk), 0);
    if (got <= 0)
      return; // a short body is used as it is
    request.body.append(chunk, static_cast<std::size_t>(got));
  }
}

} // namespace

Result<int> bind_and_listen(const std::string &address, std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return failure(system_error(errno));
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
    ::close(fd);
    return failure("adresse invalide " + address);
  }
  if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      ::listen(fd, limits::listen_backlog) != 0) {
    int code = errno;
    ::close(fd);
    return failure(system_error(code));
  }
  return fd;
}

Result<Listener> finish_listener(int fd) {
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &length) != 0) {
    int code = errno;
    ::close(fd);
    return failure("Adresse locale indisponible : " + system_error(code));
  }
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    int code = errno;
    ::close(fd);
    return failure("Configuration socket impossible : " + system_error(code));
  }
  return Listener{fd, ntohs(bound.sin_port)};
}

Result<Listener> open_listener(const std::string &address, std::uint16_t port) {
  Result<int> bound = bind_and_listen(address, port);
  if (!bound)
    return failure(bound.error());
  return finish_listener(bound.value());
}

void close_listener(Listener &listener) {
  if (listener.fd >= 0)
    ::close(listener.fd);
  listener.fd = -1;
}

void accept_loop(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher) {
  accept_loop_while(listener, running, std::move(dispatcher), {});
}

void accept_loop_while(Listener listener, const std::atomic<bool> &running, Dispatcher dispatcher,
                       StillCurrent still_current) {
  auto shared = std::make_shared<const Dispatcher>(std::move(dispatcher));
  while (running.load() && (!still_current || still_current())) {
    int client = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // The idle pause ends early when a client arrives, so a lone phone never waits for it.
        pollfd waiting{listener.fd, POLLIN, 0};
        ::poll(&waiting, 1, static_cast<int>(limits::accept_idle_pause.count()));
      } else {
        std::this_thread::sleep_for(limits::accept_error_pause);
      }
      continue;
    }
    try {
      std::thread([client, shared] { handle_connection(client, *shared); }).detach();
    } catch (const std::system_error &) {
      // Out of threads: drop this client rather than the whole server.
      ::close(client);
      std::this_thread::sleep_for(limits::accept_error_pause);
    }
  }
  close_listener(listener);
}

void handle_connection(int fd, const Dispatcher &dispatcher) {
  // Accepted sockets may inherit non-blocking mode; requests are read blocking with timeouts.
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags >= 0)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  set_timeouts(fd);

  std::size_t head_size = 0;
  std::optional<std::string> buffer = read_head(fd, head_size);
  std::optional<Request> request;
  if (buffer)
    request = parse_head(std::string_view(*buffer).substr(0, head_size));
  if (request) {
    read_body(fd, *request, std::string_view(*buffer).substr(head_size));
    dispatcher(*request, [fd](const Response &response) {
      write_all(fd, response_head(response));
      write_body(fd, response);
    });
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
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
