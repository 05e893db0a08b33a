// The few socket operations the servers need, over POSIX sockets (sockets_posix.cpp) or Winsock
// (sockets_windows.cpp), so that the server code itself is the same on both systems. Errors are
// the system's text.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace garolan::wifi::net {

#ifdef _WIN32
using Handle = std::uintptr_t; // SOCKET
inline constexpr Handle no_handle = ~static_cast<Handle>(0);
#else
using Handle = int;
inline constexpr Handle no_handle = -1;
#endif

// Every wait on a connection ends at a deadline of the steady clock.
using Deadline = std::chrono::steady_clock::time_point;

// A TCP socket bound to address:port and listening. On Windows the address is taken exclusively
// (a busy port must fail there too, not be shared).
Result<Handle> listen_tcp(const std::string &address, std::uint16_t port, int backlog);
// The port the socket is bound to.
Result<std::uint16_t> bound_port(Handle socket);
Status set_blocking(Handle socket, bool blocking);
void close_socket(Handle socket);
// Both directions shut, then closed.
void finish_socket(Handle socket);
// Both directions shut, the socket left open: a worker waiting on it wakes up and closes it.
void interrupt(Handle socket);

struct Accepted {
  Handle socket;
  std::string peer; // the client's IPv4 address, dotted
};
// A waiting connection, or nothing; `idle` tells "no connection waiting" from other errors. The
// connection's reads and writes never block: they wait in receive_some and send_all.
std::optional<Accepted> accept_client(Handle listener, bool &idle);
// Waits until a connection is waiting or the pause has passed.
void wait_for_client(Handle listener, std::chrono::milliseconds pause);

// Bytes received (0 at the end of the stream), or -1 on error or when nothing came by `until`.
long receive_some(Handle socket, char *buffer, std::size_t size, Deadline until);
// Every byte of the pieces, in order, resumed after partial sends; false on a write error, when
// the client takes nothing for `stall`, or when `until` passes first.
bool send_all(Handle socket, std::span<const std::string_view> pieces, Deadline until,
              std::chrono::milliseconds stall);

// The local IPv4 address a UDP socket "connected" to the target would use; nothing is sent.
std::optional<std::string> outgoing_address(std::string_view target, std::uint16_t port);

} // namespace garolan::wifi::net
