// Text rules of the Wi-Fi state: Unicode lower-casing of identifiers, trimming, cutting to a
// number of characters and the UTC text time of stored records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace garolan::wifi {

// Full Unicode lower-casing of UTF-8 text ("ÉLODIE" → "élodie", "İ" → "i̇"); invalid bytes are
// replaced first, so the result is always valid UTF-8.
std::string unicode_lower(std::string_view text);

// White space (ASCII blanks, no-break and other Unicode spaces) removed at both ends.
std::string_view trim_text(std::string_view text);

// The first `count` characters (code points) of valid UTF-8 text.
std::string first_characters(std::string_view text, std::size_t count);

// "2026-12-13T09:05:01.042Z" for milliseconds since 1970 (UTC).
std::string iso_time(std::int64_t ms);

} // namespace garolan::wifi
