// Text helpers of the whole host, each written once: UTF-8 validity and repair, trimming (ASCII
// blanks or Unicode spaces, two distinct rules), Unicode lower-casing, cutting to a number of
// characters, and names that are safe as one path component.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace garolan {

// Bytes of the well-formed UTF-8 sequence at the start of text, or 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);

// The text with each byte that starts no valid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// The six ASCII blanks (space, \t, \n, \v, \f, \r) removed at both ends; other bytes, Unicode
// spaces included, are content. For system texts, file contents and HTTP header fields.
std::string_view trim_ascii_blanks(std::string_view text);

// White space (ASCII blanks, no-break and other Unicode spaces) removed at both ends. Bytes that
// are not valid UTF-8 count as content. For what people type.
std::string_view trim_unicode_spaces(std::string_view text);

// Full Unicode lower-casing of UTF-8 text ("ÉLODIE" → "élodie", "İ" → "i̇"); invalid bytes are
// replaced first, so the result is always valid UTF-8.
std::string unicode_lower(std::string_view text);

// The first `count` characters (code points) of the text; a byte that starts no valid sequence
// counts as one character.
std::string first_characters(std::string_view text, std::size_t count);

// A name that is safe as one path component on every system: only ASCII letters, digits, space,
// "_", "-" and "." survive (anything else, one code point at a time, becomes "_"); blanks and dots
// are removed at both ends; an empty result or one containing ".." gives the fallback.
std::string safe_file_name(std::string_view text, std::string_view fallback);

} // namespace garolan
