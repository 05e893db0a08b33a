// Failed joins and logins, counted per key (a client address, an account) over a sliding window:
// a six-digit code or PIN can be guessed by trying them all, so a key that failed too often in
// the last minute is refused until its oldest failure leaves the window.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace garolan::wifi {

class FailedAttempts {
public:
  // Milliseconds before the key may try again; 0 when it may try now.
  std::int64_t refused_for_ms(std::string_view key, std::int64_t now) const;
  void record(std::string_view key, std::int64_t now);

private:
  // Drops failures older than the window, then whole keys when too many are kept.
  void prune(std::int64_t now);

  std::unordered_map<std::string, std::deque<std::int64_t>> m_failures; // oldest first
};

} // namespace garolan::wifi
