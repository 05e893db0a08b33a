// The window slides with the clock of the requests; a refused attempt is not a failure, so a key
// is free again exactly one window after its oldest counted failure.
#include "wifi/failed_attempts.hpp"

#include <algorithm>
#include <vector>

#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

bool in_window(std::int64_t failure, std::int64_t now) {
  return failure > now - limits::failed_attempts_window_ms;
}

} // namespace

std::int64_t FailedAttempts::refused_for_ms(std::string_view key, std::int64_t now) const {
  auto found = m_failures.find(std::string(key));
  if (found == m_failures.end())
    return 0;
  const std::deque<std::int64_t> &failures = found->second;
  auto recent = std::ranges::find_if(failures, [&](std::int64_t at) { return in_window(at, now); });
  if (static_cast<std::size_t>(failures.end() - recent) < limits::failed_attempts_allowed)
    return 0;
  return *recent + limits::failed_attempts_window_ms - now;
}

void FailedAttempts::record(std::string_view key, std::int64_t now) {
  if (m_failures.size() >= limits::failed_attempt_keys)
    prune(now);
  std::deque<std::int64_t> &failures = m_failures[std::string(key)];
  while (!failures.empty() && !in_window(failures.front(), now))
    failures.pop_front();
  failures.push_back(now);
  if (failures.size() > limits::failed_attempts_allowed)
    failures.pop_front();
}

void FailedAttempts::prune(std::int64_t now) {
  std::erase_if(m_failures,
                [&](const auto &entry) { return !in_window(entry.second.back(), now); });
  // Still full of recent keys: forget those whose last failure is oldest, a tenth at a time.
  while (m_failures.size() >= limits::failed_attempt_keys) {
    std::vector<std::int64_t> lasts;
    lasts.reserve(m_failures.size());
    for (const auto &entry : m_failures)
      lasts.push_back(entry.second.back());
    auto cut = lasts.begin() + static_cast<std::ptrdiff_t>(lasts.size() / 10);
    std::nth_element(lasts.begin(), cut, lasts.end());
    const std::int64_t oldest_kept = *cut;
    std::erase_if(m_failures, [&](const auto &entry) { return entry.second.back() < oldest_kept; });
    if (m_failures.size() >= limits::failed_attempt_keys) // all equal: drop one to make room
      m_failures.erase(m_failures.begin());
  }
}

} // namespace garolan::wifi
