// Pure text rules of the native commands: safe file names, UTF-8 repair and base64 decoding.
#include <gtest/gtest.h>

#include <string>

#include "commands/native.hpp"
#include "commands/text.hpp"

namespace garolan::commands {
namespace {

using namespace std::string_literals;

struct SafeNameCase {
  const char *label;
  std::string input;
  std::string expected;
};

class SafeFileName : public testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeFileName, MatchesExpectedName) {
  EXPECT_EQ(safe_file_name(GetParam().input, "document-talvik.pdf"), GetParam().expected);
}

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
  EXPECT_EQ(safe_file_name(".secret.", "TALVIK"), "secret");
  EXPECT_EQ(safe_file_name("..", "TALVIK"), "TALVIK");
}

TEST(ValidUtf8, KeepsValidTextAndReplacesEachBadByte) {
  EXPECT_EQ(valid_utf8("/home/élise/Documents"), "/home/élise/Documents");
  EXPECT_EQ(valid_utf8("a\xFF"
                       "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(valid_utf8("\xC3"), "\xEF\xBF\xBD");
  EXPECT_EQ(valid_utf8("\xF4\x90\x80\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct Base64Case {
  const char *label;
  std::string input;
  std::string expected;
};

class Base64Decoding : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Decoding, GivesExpectedBytes) {
  Result<std::string> decoded = decode_base64(GetParam().input);
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_EQ(decoded.value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Decoding,
    testing::Values(Base64Case{"plain", "QUJD", "ABC"},
                    Base64Case{"space_and_line_feed", "QU JD\n", "ABC"},
                    Base64Case{"tab_form_feed_carriage_return", "Q\tU\fJ\rD", "ABC"},
                    Base64Case{"stops_at_first_padding", "QUJD=QUJD", "ABC"},
                    Base64Case{"ignores_invalid_after_padding", "QQ==*!", "A"},
                    Base64Case{"one_padding", "QUI=", "AB"},
                    Base64Case{"leftover_bits_without_padding", "QQ", "A"},
                    Base64Case{"six_bits_give_nothing", "Q", ""}, Base64Case{"empty", "", ""},
                    Base64Case{"high_bits_and_symbols", "/+9z", "\xFF\xEF\x73"},
                    Base64Case{"zero_bytes", "AAAA", "\0\0\0"s}),
    [](const testing::TestParamInfo<Base64Case> &info) { return std::string(info.param.label); });

TEST(Base64Refusal, AnyCharacterOutsideTheStandardAlphabetFails) {
  for (const char *text :
       {"QU*D", "QUJ-", "QUJ_", "QUJD\v", "data:application/pdf;base64,QUJD", "QU\xC3\xA9"}) {
    Result<std::string> decoded = decode_base64(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error(), "Caractère base64 invalide") << text;
  }
}

} // namespace
} // namespace garolan::commands
