// The host's shared text helpers: UTF-8 repair, the two trimming rules, Unicode lower-casing,
// cutting to a number of characters and safe file names.
#include <gtest/gtest.h>

#include <string>

#include "base/text.hpp"

namespace garolan {
namespace {

using namespace std::string_literals;

TEST(ValidUtf8, KeepsValidTextAndReplacesEachBadByte) {
  // Every byte of a bad sequence becomes its own U+FFFD (EF BF BD): a lone lead byte gives one,
  // the overlong C0 AF two, the encoded surrogate three and the sequence above U+10FFFF four.
  const std::pair<std::string, std::string> cases[] = {
      {"/home/élise/Documents", "/home/élise/Documents"},
      {"ok é", "ok é"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC3", "\xEF\xBF\xBD"},                                                 // truncated
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // above U+10FFFF
  };
  for (const auto &[bytes, expected] : cases)
    EXPECT_EQ(valid_utf8(bytes), expected) << bytes;
}

// The two rules differ on purpose: system texts and HTTP fields lose only ASCII blanks, what
// people type loses Unicode spaces too.
TEST(Trim, AsciiBlanksAndUnicodeSpaces) {
  struct Case {
    std::string text;
    std::string ascii;
    std::string unicode;
  };
  // Each case gives the input, the result after the ASCII rule and the result after the Unicode
  // rule; only the Unicode rule removes no-break, narrow no-break and ideographic spaces and the
  // BOM, inner spaces stay under both, and a blank-only text becomes empty.
  const Case cases[] = {
      {"  ali \t\n", "ali", "ali"},
      {"\v\f\rx\r\n", "x", "x"},
      {" a b ", "a b", "a b"},
      {"   ", "", ""},
      {"", "", ""},
      {"\xC2\xA0"
       "ali\xE2\x80\xAF",
       "\xC2\xA0"
       "ali\xE2\x80\xAF",
       "ali"},                                                         // no-break spaces
      {"\xE3\x80\x80x\xEF\xBB\xBF", "\xE3\x80\x80x\xEF\xBB\xBF", "x"}, // ideographic, BOM
      {" \xFF ", "\xFF", "\xFF"},                                      // an invalid byte is content
  };
  for (const auto &[text, ascii, unicode] : cases) {
    EXPECT_EQ(trim_ascii_blanks(text), ascii) << text;
    EXPECT_EQ(trim_unicode_spaces(text), unicode) << text;
  }
}

TEST(UnicodeLower, FullMappingOnValidText) {
  const std::pair<std::string, std::string> lowered[] = {
      {"ALI", "ali"},
      {"ÉLODIE", "élodie"},
      {"ÇA ÀÎÔ", "ça àîô"},
      {"ΑΘΉΝΑ", "αθήνα"},
      {"İz", "i\xCC\x87z"},
      {"ǅ", "ǆ"},
      {"ДМИТРИЙ", "дмитрий"},
      {"déjà", "déjà"},
      {"\xFF"
       "A",
       "\xEF\xBF\xBD"
       "a"},
  };
  for (const auto &[text, expected] : lowered)
    EXPECT_EQ(unicode_lower(text), expected) << text;
}

TEST(FirstCharacters, CountsCodePoints) {
  // Counting is by code points, not bytes: "élé" is five bytes, and asking for more characters
  // than exist returns the whole text.
  EXPECT_EQ(first_characters("éléphant", 3), "élé");
  EXPECT_EQ(first_characters("ab", 80), "ab");
  EXPECT_EQ(first_characters("\xFF"
                             "ab",
                             2),
            "\xFF"
            "a"); // an invalid byte is one character
}

// label names each instantiated test, input goes to safe_file_name, and expected is the name it
// must return.
struct SafeNameCase {
  const char *label;
  std::string input;
  std::string expected;
};

class SafeFileName : public testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeFileName, MatchesExpectedName) {
  // The second argument is the fallback returned whenever the cleaned name ends up empty or
  // unusable.
  EXPECT_EQ(safe_file_name(GetParam().input, "document-talvik.pdf"), GetParam().expected);
}

// Each valid multibyte character becomes one "_" (é gives one, 日本 two, the emoji one), but each
// byte of invalid UTF-8 gets its own (FF FE and overlong C0 AF give two, the surrogate three); any
// "..", whether slash- or backslash-separated, yields the fallback; ASCII letters, digits, space,
// '-', '_' and '.' stay.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileName,
    testing::Values(
        SafeNameCase{"accents_and_separators", "Facture été/2026:01.pdf",
                     "Facture _t__2026_01.pdf"},
        SafeNameCase{"product_name_unchanged", "TALVIK Garolan Pro", "TALVIK Garolan Pro"},
        SafeNameCase{"empty", "", "document-talvik.pdf"},
        SafeNameCase{"only_dots", "....", "document-talvik.pdf"},
        SafeNameCase{"only_spaces", "   ", "document-talvik.pdf"},
        SafeNameCase{"double_dot_inside", "a..b.pdf", "document-talvik.pdf"},
        SafeNameCase{"outer_spaces_trimmed", "  rapport.pdf  ", "rapport.pdf"},
        SafeNameCase{"trailing_dots_removed", "rapport.pdf..", "rapport.pdf"},
        // Dots go after blanks: spaces uncovered by removing the dots stay.
        SafeNameCase{"spaces_inside_dots_stay", ". a .", " a "},
        // A tab is replaced before trimming, so it is not trimmed away.
        SafeNameCase{"tab_replaced_not_trimmed", "\tnom", "_nom"},
        SafeNameCase{"parent_folder_slashes", "../../etc/passwd", "document-talvik.pdf"},
        SafeNameCase{"parent_folder_backslashes", "..\\..\\Windows", "document-talvik.pdf"},
        SafeNameCase{"two_byte_character", "é", "_"},
        SafeNameCase{"three_byte_characters", "日本.pdf", "__.pdf"},
        SafeNameCase{"four_byte_character", "😀.txt", "_.txt"},
        SafeNameCase{"nul_byte", "a\0b"s, "a_b"},
        SafeNameCase{"invalid_bytes_each_count", "\xFF\xFEx", "__x"},
        SafeNameCase{"truncated_sequence_at_end", "a\xC3", "a_"},
        SafeNameCase{"truncated_sequence_keeps_next", "\xE2\x82x", "__x"},
        SafeNameCase{"overlong_slash",
                     "a\xC0\xAF"
                     "b",
                     "a__b"},
        SafeNameCase{"encoded_surrogate", "\xED\xA0\x80", "___"},
        SafeNameCase{"kept_punctuation", "-_. x", "-_. x"}),
    [](const testing::TestParamInfo<SafeNameCase> &info) { return std::string(info.param.label); });

TEST(SafeFileNameFallback, FolderNameUsesItsOwnDefault) {
  // Leading and trailing dots are stripped, so ".secret." gives "secret"; ".." strips to nothing,
  // which gives this call's own fallback.
  EXPECT_EQ(safe_file_name(".secret.", "TALVIK"), "secret");
  EXPECT_EQ(safe_file_name("..", "TALVIK"), "TALVIK");
}

} // namespace
} // namespace garolan
