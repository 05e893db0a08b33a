// Winsock (Windows): started once, exclusive port binding (plain SO_REUSEADDR would let two
// servers share a port there), millisecond timeouts, gathered writes with WSASend. The build
// compiles it on Windows only.
#include "wifi/sockets.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/text.hpp"

namespace garolan::wifi::net {
namespace {

bool started() {
  static const bool ready = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::string error_text(int code) {
  char *text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char *>(&text), 0, nullptr);
  std::string out = length > 0 && text != nullptr ? std::string(text, length)
                                                  : "erreur Winsock " + std::to_string(code);
  if (text != nullptr)
    LocalFree(text);
  // The system's text ends with a line break.
  return std::string(trim_ascii_blanks(out));
}

bool parse_ipv4(const std::string &text, std::uint16_t port, sockaddr_in &out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

SOCKET raw(Handle socket) { return static_cast<SOCKET>(socket); }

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
    int code = WSAGetLastError();
    ::closesocket(fd);
    return failure(error_text(code));
  }
  return static_cast<Handle>(fd);
}

Result<std::uint16_t> bound_port(Handle socket) {
  sockaddr_in bound{};
  int length = sizeof bound;
  if (::getsockname(raw(socket), reinterpret_cast<sockaddr *>(&bound), &length) != 0)
    return failure(error_text(WSAGetLastError()));
  return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

Status set_blocking(Handle socket, bool blocking) {
  u_long non_blocking = blocking ? 0 : 1;
  if (::ioctlsocket(raw(socket), FIONBIO, &non_blocking) != 0)
    return failure(error_text(WSAGetLastError()));
  return success();
}

void set_timeouts(Handle socket, std::chrono::seconds timeout) {
  DWORD ms = static_cast<DWORD>(std::chrono::milliseconds(timeout).count());
  ::setsockopt(raw(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char *>(&ms),
               sizeof ms);
  ::setsockopt(raw(socket), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char *>(&ms),
               sizeof ms);
}

void close_socket(Handle socket) {
  if (socket != no_handle)
    ::closesocket(raw(socket));
}

void finish_socket(Handle socket) {
  ::shutdown(raw(socket), SD_BOTH);
  ::closesocket(raw(socket));
}

std::optional<Handle> accept_client(Handle listener, bool &idle) {
  SOCKET client = ::accept(raw(listener), nullptr, nullptr);
  idle = client == INVALID_SOCKET && WSAGetLastError() == WSAEWOULDBLOCK;
  if (client == INVALID_SOCKET)
    return std::nullopt;
  // Accepted sockets inherit the listener's non-blocking mode; connections are read blocking.
  u_long blocking = 0;
  ::ioctlsocket(client, FIONBIO, &blocking);
  return static_cast<Handle>(client);
}

void wait_for_client(Handle listener, std::chrono::milliseconds pause) {
  WSAPOLLFD waiting{raw(listener), POLLRDNORM, 0};
  ::WSAPoll(&waiting, 1, static_cast<INT>(pause.count()));
}

long receive_some(Handle socket, char *buffer, std::size_t size) {
  int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  return ::recv(raw(socket), buffer, chunk, 0);
}

bool send_all(Handle socket, std::span<const std::string_view> pieces) {
  std::vector<WSABUF> left;
  for (std::string_view piece : pieces) {
    if (!piece.empty())
      left.push_back({static_cast<ULONG>(piece.size()), const_cast<char *>(piece.data())});
  }
  std::size_t first = 0;
  while (first < left.size()) {
    DWORD sent = 0;
    if (::WSASend(raw(socket), left.data() + first, static_cast<DWORD>(left.size() - first), &sent,
                  0, nullptr, nullptr) != 0 ||
        sent == 0)
      return false;
    std::size_t count = sent;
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
