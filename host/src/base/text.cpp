// UTF-8 decoded by hand so that one code point is one unit; lower-casing through a generated table
// of every code point whose lower-case form differs.
#include "base/text.hpp"

#include <algorithm>
#include <iterator>

namespace garolan {
namespace {

// Well-formed multi-byte sequences: lead byte range, second byte range (narrowed where needed to
// refuse overlong forms, surrogates and values above U+10FFFF), and total length.
struct SequenceForm {
  // A lead byte in lead_min..lead_max picks this form. The second byte must then lie in
  // second_min..second_max, and any further bytes must be plain continuation bytes.
  unsigned char lead_min;
  unsigned char lead_max;
  unsigned char second_min;
  unsigned char second_max;
  std::size_t length;
};

// The lead ranges do not overlap, so at most one row applies to a given lead byte.
constexpr SequenceForm sequence_forms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// When the lower-case form takes two code points, second holds the next one; otherwise second is
// 0.
struct LowerRow {
  char32_t code;
  char32_t first;
  char32_t second;
};

// The rows are searched with lower_bound on code, so they must be sorted ascending by code.
constexpr LowerRow lower_rows[] = {
#include "base/lowercase_table.inc"
};

bool within(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Decodes the sequence at `at` of valid UTF-8; returns the code point and advances.
char32_t decode_at(std::string_view text, std::size_t &at) {
  // decode_at trusts its input: the length comes from the lead byte alone, and continuation bytes
  // are not checked. For C3 A9 the length is 2, the mask 0x7F >> 2 keeps 0x03, and (0x03 << 6) |
  // 0x29 gives 0xE9.
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  at += length;
  return code;
}

// encode is the inverse of decode_at: 0xE9 is below 0x800, so it becomes 0xC0 | 0x03 and 0x80 |
// 0x29, which are C3 A9.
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

bool is_unicode_space(char32_t code) {
  return code == ' ' || (code >= 0x09 && code <= 0x0D) || code == 0xA0 || code == 0x1680 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
         code == 0x205F || code == 0x3000 || code == 0xFEFF;
}

bool kept_in_file_name(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '_' || c == '-' || c == '.';
}

std::string_view trim_dots(std::string_view text) {
  const auto first = text.find_first_not_of('.');
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of('.') - first + 1);
}

} // namespace

// Returns the byte length of the well-formed sequence that starts the text. It returns 0 when the
// text is empty or truncated, or when the sequence is ill-formed, including a lead byte that no
// form covers.
std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty())
    return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80)
    return 1;
  for (const SequenceForm &form : sequence_forms) {
    if (!within(lead, form.lead_min, form.lead_max))
      continue;
    // The length is checked before text[1] is read, so a sequence cut off by the end of the text
    // gives 0 instead of a read past the end.
    if (text.size() < form.length)
      return 0;
    if (!within(static_cast<unsigned char>(text[1]), form.second_min, form.second_max))
      return 0;
    for (std::size_t i = 2; i < form.length; ++i)
      if (!within(static_cast<unsigned char>(text[i]), 0x80, 0xBF))
        return 0;
    return form.length;
  }
  return 0;
}

std::string valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = utf8_sequence_length(bytes);
    // Each byte that starts no well-formed sequence is replaced on its own by a fixed sequence,
    // and the scan resumes at the next byte, so no later valid bytes are lost.
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
      continue;
    }
    text.append(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return text;
}

std::string_view trim_ascii_blanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view trim_unicode_spaces(std::string_view text) {
  // begin and end mark the first non-space character and the end of the last one. If every
  // character is a space, or the text is empty, begin never falls below end and the result is
  // empty.
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = at;
    std::size_t length = utf8_sequence_length(text.substr(at));
    // decode_at runs only for a well-formed sequence and advances at itself. An ill-formed byte is
    // stepped over by one and counts as a non-space character.
    bool space = length != 0 && is_unicode_space(decode_at(text, at));
    if (length == 0)
      at = start + 1;
    if (space)
      continue;
    begin = std::min(begin, start);
    end = at;
  }
  return begin >= end ? std::string_view() : text.substr(begin, end - begin);
}

std::string unicode_lower(std::string_view text) {
  // The text is validated first so that decode_at can trust every sequence in the loop.
  const std::string valid = valid_utf8(text);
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
    // A code point that is absent from the table has no different lower case, so it is written
    // back unchanged.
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

// An ill-formed byte counts as one character, so the cut never falls inside a well-formed
// sequence. With count 2, the bytes C3 A9 'a' 'b' give C3 A9 'a'.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken) {
    std::size_t length = utf8_sequence_length(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, at));
}

// Each well-formed multi-byte character becomes a single '_', so "Devis é.pdf" gives "Devis
// _.pdf".
std::string safe_file_name(std::string_view text, std::string_view fallback) {
  std::string replaced;
  replaced.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = utf8_sequence_length(text);
    // A byte that starts no valid sequence is a character of its own: it neither swallows the
    // bytes after it nor hides them.
    const std::size_t step = length == 0 ? 1 : length;
    replaced.push_back(length == 1 && kept_in_file_name(text[0]) ? text[0] : '_');
    text.remove_prefix(step);
  }
  // Blanks are trimmed, then dots. An empty result, or one that still holds "..", gives the
  // fallback, so "..." and "a..b" both give it.
  const std::string_view name = trim_dots(trim_ascii_blanks(replaced));
  if (name.empty() || name.find("..") != std::string_view::npos)
    return std::string(fallback);
  return std::string(name);
}

} // namespace garolan
