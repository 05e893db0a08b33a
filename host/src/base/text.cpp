// Safe file names and UTF-8 repair, decoding UTF-8 by hand so that one code point is one unit.
#include "commands/text.hpp"

namespace garolan::commands {
namespace {

// Well-formed multi-byte sequences: lead byte range, second byte range (narrowed where needed to
// refuse overlong forms, surrogates and values above U+10FFFF), and total length.
struct SequenceForm {
  unsigned char lead_min;
  unsigned char lead_max;
  unsigned char second_min;
  unsigned char second_max;
  std::size_t length;
};

constexpr SequenceForm sequence_forms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

bool within(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

bool kept_in_file_name(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '_' || c == '-' || c == '.';
}

std::string_view trim_blanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view trim_dots(std::string_view text) {
  const auto first = text.find_first_not_of('.');
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of('.') - first + 1);
}

} // namespace

std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty())
    return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80)
    return 1;
  for (const SequenceForm &form : sequence_forms) {
    if (!within(lead, form.lead_min, form.lead_max))
      continue;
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
  const std::string_view name = trim_dots(trim_blanks(replaced));
  if (name.empty() || name.find("..") != std::string_view::npos)
    return std::string(fallback);
  return std::string(name);
}

std::string valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = utf8_sequence_length(bytes);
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

} // namespace garolan::commands
