// Every limit, timeout and fixed number of the HTTP servers, in one place.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace garolan::wifi::limits {

inline constexpr std::uint16_t default_port = 47820;
inline constexpr int ports_tried = 10;
inline constexpr std::chrono::milliseconds accept_idle_pause{30};
inline constexpr std::chrono::milliseconds accept_error_pause{60};
inline constexpr std::chrono::seconds io_timeout{5};
inline constexpr std::size_t read_chunk = 4096;
inline constexpr std::size_t header_limit = 65535;
inline constexpr std::size_t body_limit = 4194304;
inline constexpr int listen_backlog = 64;

} // namespace garolan::wifi::limits
