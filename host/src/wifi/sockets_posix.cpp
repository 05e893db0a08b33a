// POSIX sockets (Linux): close-on-exec descriptors, MSG_NOSIGNAL so a vanished client never
// raises SIGPIPE, gathered writes with sendmsg. Connections are read and written with MSG_DONTWAIT
// and wait in poll, so that every wait has its deadline without a system call to set timeouts.
// The build compiles it everywhere but on Windows.
#include "wifi/sockets.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace garolan::wifi::net {
namespace {

std::string error_text(int code) { return std::strerror(code); }

// Milliseconds left until the deadline, rounded up; 0 once it has passed.
int milliseconds_until(Deadline until) {
  // Rounds up, so a deadline 0.3 ms away gives 1 and poll still waits instead of the caller seeing
  // 0 and giving up. Clamps a passed deadline to 0 and a far one to INT_MAX, the largest timeout
  // poll takes.
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
}

// Waits for `events` until the deadline; false when it passed first or the wait failed.
bool wait_for(Handle socket, short events, Deadline until) {
  // A timeout from poll loops back to find 0 left and returns false. EINTR retries with the time
  // then remaining, so a signal never stretches the wait past the deadline.
  while (true) {
    int left = milliseconds_until(until);
    if (left == 0)
      return false;
    pollfd waiting{socket, events, 0};
    int ready = ::poll(&waiting, 1, left);
    if (ready > 0)
      return true;
    if (ready < 0 && errno != EINTR)
      return false;
  }
}

// Zeroes the address first. Only dotted IPv4 text is accepted, and the port is stored in network
// byte order.
bool parse_ipv4(const std::string &text, std::uint16_t port, sockaddr_in &out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

} // namespace

Result<Handle> listen_tcp(const std::string &address, std::uint16_t port, int backlog) {
  sockaddr_in local{};
  if (!parse_ipv4(address, port, local))
    return failure("adresse invalide " + address);
  // SOCK_CLOEXEC keeps the listening socket out of any child process started later.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return failure(error_text(errno));
  // Lets a restarted server bind a port still held by closed connections; a failure of this option
  // is ignored.
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      ::listen(fd, backlog) != 0) {
    // errno is saved before close, which may overwrite it.
    int code = errno;
    ::close(fd);
    return failure(error_text(code));
  }
  return fd;
}

Result<std::uint16_t> bound_port(Handle socket) {
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(socket, reinterpret_cast<sockaddr *>(&bound), &length) != 0)
    return failure(error_text(errno));
  // With port 0 at bind, this is the port the system chose.
  return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

Status set_blocking(Handle socket, bool blocking) {
  int flags = ::fcntl(socket, F_GETFL, 0);
  if (flags < 0)
    return failure(error_text(errno));
  // Only O_NONBLOCK changes; the other status flags are kept.
  flags = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
  if (::fcntl(socket, F_SETFL, flags) != 0)
    return failure(error_text(errno));
  return success();
}

// close_listener leaves no_handle behind, so a second close of the same listener does nothing.
void close_socket(Handle socket) {
  if (socket != no_handle)
    ::close(socket);
}

void finish_socket(Handle socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

// Shutting both directions makes a worker's poll and recv on this socket return. Keeping the
// descriptor open means its number cannot be reused until that worker closes it.
void interrupt(Handle socket) { ::shutdown(socket, SHUT_RDWR); }

std::optional<Accepted> accept_client(Handle listener, bool &idle) {
  sockaddr_in remote{};
  socklen_t length = sizeof remote;
  // On Linux accept4 does not carry the listener's O_NONBLOCK over, so every read and write passes
  // MSG_DONTWAIT instead.
  int client = ::accept4(listener, reinterpret_cast<sockaddr *>(&remote), &length, SOCK_CLOEXEC);
  // Read from errno at once, before any later call can change it.
  idle = client < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  if (client < 0)
    return std::nullopt;
  // The peer is left as an empty string when the address is not IPv4 or cannot be printed.
  char dotted[INET_ADDRSTRLEN] = {};
  if (remote.sin_family != AF_INET ||
      inet_ntop(AF_INET, &remote.sin_addr, dotted, sizeof dotted) == nullptr)
    dotted[0] = '\0';
  return Accepted{client, dotted};
}

// poll's result is ignored: readiness, the pause running out and a signal all simply return.
void wait_for_client(Handle listener, std::chrono::milliseconds pause) {
  pollfd waiting{listener, POLLIN, 0};
  ::poll(&waiting, 1, static_cast<int>(pause.count()));
}

long receive_some(Handle socket, char *buffer, std::size_t size, Deadline until) {
  while (true) {
    ssize_t got = ::recv(socket, buffer, size, MSG_DONTWAIT);
    if (got >= 0)
      return static_cast<long>(got);
    if (errno == EINTR)
      continue;
    // Any error other than EAGAIN, or no data by `until`, gives -1; a readable socket loops back
    // to recv.
    if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait_for(socket, POLLIN, until))
      return -1;
  }
}

bool send_all(Handle socket, std::span<const std::string_view> pieces, Deadline until,
              std::chrono::milliseconds stall) {
  // Empty pieces are dropped, so every entry holds bytes still to send. `first` indexes the first
  // unsent entry.
  std::vector<iovec> left;
  for (std::string_view piece : pieces) {
    if (!piece.empty())
      left.push_back({const_cast<char *>(piece.data()), piece.size()});
  }
  std::size_t first = 0;
  while (first < left.size()) {
    msghdr message{};
    message.msg_iov = left.data() + first;
    // At most IOV_MAX entries go per call; the rest go on later turns of the loop.
    message.msg_iovlen = std::min<std::size_t>(left.size() - first, IOV_MAX);
    ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Each wait ends at the earlier of the overall deadline and `stall` from now, so every bit
      // of progress restarts the stall window.
      if (!wait_for(socket, POLLOUT, std::min(until, std::chrono::steady_clock::now() + stall)))
        return false;
      continue;
    }
    if (sent <= 0)
      return false;
    auto count = static_cast<std::size_t>(sent);
    // Marks sent bytes as done. Example: entries of 10 and 5 bytes with 12 sent finishes the first
    // entry (first becomes 1) and leaves the second at offset 2 with 3 bytes.
    while (count > 0) {
      std::size_t taken = std::min(count, left[first].iov_len);
      left[first].iov_base = static_cast<char *>(left[first].iov_base) + taken;
      left[first].iov_len -= taken;
      count -= taken;
      if (left[first].iov_len == 0)
        ++first;
    }
  }
  return true;
}

std::optional<std::string> outgoing_address(std::string_view target, std::uint16_t port) {
  sockaddr_in remote{};
  if (!parse_ipv4(std::string(target), port, remote))
    return std::nullopt;
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return std::nullopt;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  char dotted[INET_ADDRSTRLEN] = {};
  // Connecting a UDP socket only picks a route. getsockname then reports the local address that
  // route would use.
  bool found = ::connect(fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) == 0 &&
               local.sin_family == AF_INET &&
               inet_ntop(AF_INET, &local.sin_addr, dotted, sizeof dotted) != nullptr;
  ::close(fd);
  if (!found)
    return std::nullopt;
  return std::string(dotted);
}

} // namespace garolan::wifi::net
