// The UTC text time of the Wi-Fi state's stored records.
#pragma once

#include <cstdint>
#include <string>

namespace garolan::wifi {

// "2026-12-13T09:05:01.042Z" for milliseconds since 1970 (UTC).
std::string iso_time(std::int64_t ms);

} // namespace garolan::wifi
