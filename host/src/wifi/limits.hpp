// Every limit, timeout and fixed number of the HTTP servers, of the Wi-Fi state and of the native
// commands, in one place.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace garolan::wifi::limits {

// --- listener and connections
inline constexpr std::uint16_t default_port = 47820;
inline constexpr int ports_tried = 10;
inline constexpr std::uint32_t highest_port = 65535;
inline constexpr std::chrono::milliseconds accept_idle_pause{30};
inline constexpr std::chrono::milliseconds accept_error_pause{60};
// Longest wait for the next bytes of a request, or for room to write the next bytes of a response.
inline constexpr std::chrono::seconds io_timeout{5};
inline constexpr std::size_t read_chunk = 4096;
inline constexpr std::size_t header_limit = 65535;
inline constexpr std::size_t body_limit = 4194304;
// Browser mode: a file the owner's own page saves through the bridge (a large backup is ~150 MB).
inline constexpr std::uint64_t bridge_file_limit = std::uint64_t{1} << 30;
// An automatic backup read back for checking: the file is held whole, then a third larger as
// base64, so a bigger one is refused before a byte of it is read.
inline constexpr std::uint64_t auto_backup_read_limit = std::uint64_t{1} << 30;
// The largest backlog there is: the system cuts it to its own maximum (net.core.somaxconn on Linux;
// SOMAXCONN itself on Windows), so a burst of phones never waits for a SYN retry.
inline constexpr int listen_backlog = std::numeric_limits<int>::max();
// Connections alive at once, each with its worker thread. Past it, the connection that has been
// sending its request the longest is closed to make room; when every one is being answered, the
// newcomer is closed at once.
inline constexpr std::size_t max_connections = 256;
// A whole request head, however it trickles in.
inline constexpr std::chrono::seconds head_deadline{10};
// A body or a response may take this long plus its size at the slowest rate a phone is allowed.
inline constexpr std::chrono::seconds transfer_base_time{5};
inline constexpr std::size_t transfer_min_bytes_per_second = 64 * 1024;

// --- LAN address probe: UDP "connects" that send nothing and only pick the outgoing interface.
struct ProbeTarget {
  std::string_view address;
  std::uint16_t port;
};
inline constexpr std::array<ProbeTarget, 7> lan_probe_targets = {{
    {"192.168.1.1", 80},
    {"192.168.0.1", 80},
    {"192.168.137.1", 80},
    {"192.168.43.1", 80},
    {"10.0.0.1", 80},
    {"172.16.0.1", 80},
    {"8.8.8.8", 80},
}};

// --- JSON: deeper nesting is refused as unreadable (serialising recurses once per level).
inline constexpr std::size_t json_depth = 100;

// --- guessing: failed joins and logins, counted per client address and per account
inline constexpr std::size_t failed_attempts_allowed = 10; // within the window, then refused
inline constexpr std::int64_t failed_attempts_window_ms = 60'000;
inline constexpr std::size_t failed_attempt_keys = 10'000; // addresses and accounts remembered

// --- sessions and mutations
inline constexpr std::int64_t session_idle_ms = 300'000;        // 5 minutes without a request
inline constexpr std::int64_t session_lifetime_ms = 86'400'000; // 24 hours after the login
inline constexpr std::size_t applied_operations_kept = 1000;    // cut after each upsert
inline constexpr std::size_t device_label_characters = 80;
inline constexpr int token_groups = 4; // 4 × 16 hexadecimal digits
// Versions stay integers a phone's JavaScript holds exactly (2^53), far from 64-bit overflow.
inline constexpr std::int64_t max_record_version = std::int64_t{1} << 53;

} // namespace garolan::wifi::limits
