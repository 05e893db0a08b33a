// Winsock (Windows): started once, exclusive port binding (plain SO_REUSEADDR would let two
// servers share a port there), non-blocking connections that wait in WSAPoll until a deadline,
// gathered writes with WSASend. The build compiles it on Windows only.
#include "wifi/sockets.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/text.hpp"

namespace garolan::wifi::net {
namespace {

// The lambda runs once, the first time any caller gets here, and the result is kept. So WSAStartup
// is called at most once per process, and a failure stays a failure for every later call.
// listen_tcp and outgoing_address both check it before they touch a socket.
bool started() {
  static const bool ready = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::string error_text(int code) {
  char *text = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its pointer
  // through the cast argument. That buffer must be released with LocalFree, which happens below.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char *>(&text), 0, nullptr);
  // When the system has no message for the code, the text falls back to the numeric code, so the
  // caller still learns which error it was.
  std::string out = length > 0 && text != nullptr ? std::string(text, length)
                                                  : "erreur Winsock " + std::to_string(code);
  if (text != nullptr)
    LocalFree(text);
  // The system's text ends with a line break.
  return std::string(trim_ascii_blanks(out));
}

// The whole address is zeroed first, so padding and unused fields carry nothing from earlier use.
// Only dotted IPv4 text parses: inet_pton returns 1 on success and 0 on malformed text.
bool parse_ipv4(const std::string &text, std::uint16_t port, sockaddr_in &out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

SOCKET raw(Handle socket) { return static_cast<SOCKET>(socket); }

// Milliseconds left until the deadline, rounded up; 0 once it has passed.
INT milliseconds_until(Deadline until) {
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  // A deadline in the past gives a negative count, clamped to 0. A far deadline is capped to the
  // largest INT that WSAPoll accepts. Because of the rounding up, 1.2 ms left becomes 2, so a wait
  // never ends just short of the deadline.
  return static_cast<INT>(std::clamp<long long>(left.count(), 0, 0x7fffffff));
}

// Waits for `events` until the deadline; false when it passed first or the wait failed.
bool wait_for(Handle socket, SHORT events, Deadline until) {
  INT left = milliseconds_until(until);
  // A zero timeout would make WSAPoll return at once, so an expired deadline is reported without
  // polling.
  if (left == 0)
    return false;
  WSAPOLLFD waiting{raw(socket), events, 0};
  // A positive result means the event, or an error or hang-up flag, is set. Zero means the timeout
  // ran out, and SOCKET_ERROR means the poll itself failed.
  return ::WSAPoll(&waiting, 1, left) > 0;
}

} // namespace

Result<Handle> listen_tcp(const std::string &address, std::uint16_t port, int backlog) {
  if (!started())
    return failure("Winsock indisponible");
  sockaddr_in local{};
  if (!parse_ipv4(address, port, local))
    return failure("adresse invalide " + address);
  SOCKET fd = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                           WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET)
    return failure(error_text(WSAGetLastError()));
  BOOL yes = TRUE;
  ::setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&yes),
               sizeof yes);
  if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      ::listen(fd, backlog) != 0) {
    // The error code is read before closesocket, which could replace the last error.
    int code = WSAGetLastError();
    ::closesocket(fd);
    return failure(error_text(code));
  }
  return static_cast<Handle>(fd);
}

// After binding to port 0, this is how the caller learns the port the system picked.
Result<std::uint16_t> bound_port(Handle socket) {
  sockaddr_in bound{};
  int length = sizeof bound;
  if (::getsockname(raw(socket), reinterpret_cast<sockaddr *>(&bound), &length) != 0)
    return failure(error_text(WSAGetLastError()));
  return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

Status set_blocking(Handle socket, bool blocking) {
  // FIONBIO takes a nonzero value to turn non-blocking on, so the flag is inverted here.
  u_long non_blocking = blocking ? 0 : 1;
  if (::ioctlsocket(raw(socket), FIONBIO, &non_blocking) != 0)
    return failure(error_text(WSAGetLastError()));
  return success();
}

void close_socket(Handle socket) {
  if (socket != no_handle)
    ::closesocket(raw(socket));
}

void finish_socket(Handle socket) {
  ::shutdown(raw(socket), SD_BOTH);
  ::closesocket(raw(socket));
}

// Shutting down without closing wakes calls that are waiting on the socket, while the handle stays
// valid for its later close.
void interrupt(Handle socket) { ::shutdown(raw(socket), SD_BOTH); }

std::optional<Accepted> accept_client(Handle listener, bool &idle) {
  sockaddr_in remote{};
  int length = sizeof remote;
  SOCKET client = ::accept(raw(listener), reinterpret_cast<sockaddr *>(&remote), &length);
  // idle is true only when a non-blocking listener simply had no pending client. Any other failure
  // returns nothing with idle false.
  idle = client == INVALID_SOCKET && WSAGetLastError() == WSAEWOULDBLOCK;
  if (client == INVALID_SOCKET)
    return std::nullopt;
  // Accepted sockets inherit the listener's non-blocking mode, which the waits rely on; said
  // again in case a layered provider does otherwise.
  u_long non_blocking = 1;
  ::ioctlsocket(client, FIONBIO, &non_blocking);
  char dotted[INET_ADDRSTRLEN] = {};
  // A peer that is not IPv4, or whose address fails to convert, is still accepted, with an empty
  // address text.
  if (remote.sin_family != AF_INET ||
      inet_ntop(AF_INET, &remote.sin_addr, dotted, sizeof dotted) == nullptr)
    dotted[0] = '\0';
  return Accepted{static_cast<Handle>(client), dotted};
}

void wait_for_client(Handle listener, std::chrono::milliseconds pause) {
  // The poll result is ignored: the call only pauses until a client may be waiting or the pause
  // ends, and accept_client finds out which.
  WSAPOLLFD waiting{raw(listener), POLLRDNORM, 0};
  ::WSAPoll(&waiting, 1, static_cast<INT>(pause.count()));
}

long receive_some(Handle socket, char *buffer, std::size_t size, Deadline until) {
  // recv takes an int length, so one call reads at most 2^30 bytes even when the buffer is larger.
  int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  while (true) {
    int got = ::recv(raw(socket), buffer, chunk, 0);
    // Zero, meaning the peer closed, is returned as is.
    if (got != SOCKET_ERROR)
      return got;
    // Only a would-block error leads to a wait and a retry. Every other error, or a deadline
    // reached while waiting, gives -1.
    if (WSAGetLastError() != WSAEWOULDBLOCK || !wait_for(socket, POLLRDNORM, until))
      return -1;
  }
}

bool send_all(Handle socket, std::span<const std::string_view> pieces, Deadline until,
              std::chrono::milliseconds stall) {
  std::vector<WSABUF> left;
  for (std::string_view piece : pieces) {
    // Empty pieces are left out, so every buffer kept has at least one byte and the advance loop
    // below always moves forward.
    if (!piece.empty())
      left.push_back({static_cast<ULONG>(piece.size()), const_cast<char *>(piece.data())});
  }
  std::size_t first = 0;
  while (first < left.size()) {
    DWORD sent = 0;
    if (::WSASend(raw(socket), left.data() + first, static_cast<DWORD>(left.size() - first), &sent,
                  0, nullptr, nullptr) != 0) {
      if (WSAGetLastError() != WSAEWOULDBLOCK ||
          !wait_for(socket, POLLWRNORM, std::min(until, std::chrono::steady_clock::now() + stall)))
        return false;
      continue;
    }
    // A send that reports no error but zero bytes is treated as a failure rather than retried.
    if (sent == 0)
      return false;
    std::size_t count = sent;
    // The sent count is consumed across buffers in order. Example: buffers of 5 and 10 bytes with
    // 7 sent empty the first (first becomes 1), then move the second's pointer by 2 and leave its
    // length at 8.
    while (count > 0) {
      std::size_t taken = std::min<std::size_t>(count, left[first].len);
      left[first].buf += taken;
      left[first].len -= static_cast<ULONG>(taken);
      count -= taken;
      if (left[first].len == 0)
        ++first;
    }
  }
  return true;
}

std::optional<std::string> outgoing_address(std::string_view target, std::uint16_t port) {
  sockaddr_in remote{};
  if (!started() || !parse_ipv4(std::string(target), port, remote))
    return std::nullopt;
  // Connecting a UDP socket sends no packet. It only chooses a route, and getsockname then gives
  // the local address the system would use to reach the target.
  SOCKET fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (fd == INVALID_SOCKET)
    return std::nullopt;
  sockaddr_in local{};
  int length = sizeof local;
  char dotted[INET_ADDRSTRLEN] = {};
  bool found = ::connect(fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) == 0 &&
               local.sin_family == AF_INET &&
               inet_ntop(AF_INET, &local.sin_addr, dotted, sizeof dotted) != nullptr;
  ::closesocket(fd);
  if (!found)
    return std::nullopt;
  return std::string(dotted);
}

} // namespace garolan::wifi::net
