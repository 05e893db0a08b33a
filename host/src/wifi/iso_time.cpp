// Lower-casing through a generated table of every code point whose lower-case form differs.
#include "wifi/text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "commands/text.hpp"

namespace garolan::wifi {
namespace {

struct LowerRow {
  char32_t code;
  char32_t first;
  char32_t second;
};

constexpr LowerRow lower_rows[] = {
#include "wifi/lowercase_table.inc"
};

// Decodes the sequence at `at` of valid UTF-8; returns the code point and advances.
char32_t decode_at(std::string_view text, std::size_t &at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  at += length;
  return code;
}

void encode(char32_t code, std::string &out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool is_space(char32_t code) {
  return code == ' ' || (code >= 0x09 && code <= 0x0D) || code == 0xA0 || code == 0x1680 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
         code == 0x205F || code == 0x3000 || code == 0xFEFF;
}

} // namespace

std::string unicode_lower(std::string_view text) {
  const std::string valid = commands::valid_utf8(text);
  std::string out;
  out.reserve(valid.size());
  for (std::size_t at = 0; at < valid.size();) {
    char32_t code = decode_at(valid, at);
    if (code >= 'A' && code <= 'Z') {
      out += static_cast<char>(code + ('a' - 'A'));
      continue;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    auto row = std::lower_bound(std::begin(lower_rows), std::end(lower_rows), code,
                                [](const LowerRow &r, char32_t c) { return r.code < c; });
    if (row == std::end(lower_rows) || row->code != code) {
      encode(code, out);
      continue;
    }
    encode(row->first, out);
    if (row->second != 0)
      encode(row->second, out);
  }
  return out;
}

std::string_view trim_text(std::string_view text) {
  // Bytes that are not valid UTF-8 count as content: only well-formed spaces are removed.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = at;
    std::size_t length = commands::utf8_sequence_length(text.substr(at));
    bool space = length != 0 && is_space(decode_at(text, at));
    if (length == 0)
      at = start + 1;
    if (space)
      continue;
    begin = std::min(begin, start);
    end = at;
  }
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    std::size_t length = commands::utf8_sequence_length(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, at));
}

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
