// ISO 8601 text in UTC with milliseconds, the form the UI writes for its own records.
#include "wifi/iso_time.hpp"

#include <array>
#include <cstdio>
#include <ctime>

namespace garolan::wifi {

std::string iso_time(std::int64_t ms) {
  std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  auto millis = static_cast<int>(ms - seconds * 1000);
  std::time_t clock = static_cast<std::time_t>(seconds);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &clock);
#else
  gmtime_r(&clock, &utc);
#endif
  std::array<char, 64> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                utc.tm_sec, millis);
  return buffer.data();
}

} // namespace garolan::wifi
