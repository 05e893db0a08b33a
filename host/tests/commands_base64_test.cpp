// Base64 both ways: the lenient reading of the documents the UI sends and what it refuses, and the
// strict padded writing of the backups the host sends back.
#include <gtest/gtest.h>

#include <string>

#include "commands/native.hpp"

namespace garolan::commands {
namespace {

using namespace std::string_literals;

// One text to decode and the bytes expected from it.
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

// Space, tab, line feed, carriage return and form feed are skipped. Decoding stops at the first
// '=' and ignores whatever follows. Leftover bits are dropped, so "QQ" (12 bits) gives one byte
// and "Q" (6 bits) gives none.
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
  // The URL-safe '-' and '_', a vertical tab, a data URL prefix and bytes outside ASCII are
  // refused rather than skipped.
  for (const char *text :
       {"QU*D", "QUJ-", "QUJ_", "QUJD\v", "data:application/pdf;base64,QUJD", "QU\xC3\xA9"}) {
    Result<std::string> decoded = decode_base64(text);
    ASSERT_FALSE(decoded.ok()) << text;
    EXPECT_EQ(decoded.error(), "Caractère base64 invalide") << text;
  }
}

struct EncodingCase {
  const char *label;
  std::string bytes;
  std::string expected;
};

class Base64Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Base64Encoding, GivesPaddedStandardText) {
  EXPECT_EQ(encode_base64(GetParam().bytes), GetParam().expected);
}

// Output comes in groups of four characters. One trailing byte gives two characters and "==", two
// give three and "=". Four zero bytes make one full group plus one byte, hence "AAAAAA==".
INSTANTIATE_TEST_SUITE_P(
    Bytes, Base64Encoding,
    testing::Values(EncodingCase{"empty", "", ""}, EncodingCase{"one_byte", "f", "Zg=="},
                    EncodingCase{"two_bytes", "fo", "Zm8="},
                    EncodingCase{"three_bytes", "foo", "Zm9v"},
                    EncodingCase{"four_bytes", "foob", "Zm9vYg=="},
                    EncodingCase{"five_bytes", "fooba", "Zm9vYmE="},
                    EncodingCase{"six_bytes", "foobar", "Zm9vYmFy"},
                    EncodingCase{"high_bits_and_symbols", "\xFF\xEF\x73", "/+9z"},
                    EncodingCase{"zero_bytes", "\0\0\0\0"s, "AAAAAA=="},
                    EncodingCase{"last_character_of_a_pair", "\0\xFF"s, "AP8="}),
    [](const testing::TestParamInfo<EncodingCase> &info) { return std::string(info.param.label); });

// Every byte value at every place in a group of three, through both directions.
TEST(Base64RoundTrip, EveryByteValueComesBack) {
  std::string bytes;
  for (int value = 0; value < 256; ++value)
    bytes.push_back(static_cast<char>(value));
  // Dropping 0, 1 or 2 leading bytes leaves 256, 255 and 254 bytes, remainders 1, 0 and 2 modulo
  // 3. Every padding length is exercised, and each byte value lands at each place in a group.
  for (std::size_t cut = 0; cut < 3; ++cut) {
    const std::string part = bytes.substr(cut);
    Result<std::string> decoded = decode_base64(encode_base64(part));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), part) << cut;
  }
}

} // namespace
} // namespace garolan::commands
