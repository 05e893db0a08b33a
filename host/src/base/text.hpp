// Text rules shared by the commands and the Wi-Fi module: safe file names and UTF-8 repair.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace garolan::commands {

// A name that is safe as one path component on every system: only ASCII letters, digits, space,
// "_", "-" and "." survive (anything else, one code point at a time, becomes "_"); blanks and dots
// are removed at both ends; an empty result or one containing ".." gives the fallback.
std::string safe_file_name(std::string_view text, std::string_view fallback);

// The text with each byte that starts no valid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// Bytes of the well-formed UTF-8 sequence at the start of text, or 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);

} // namespace garolan::commands
