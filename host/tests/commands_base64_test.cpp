// Base64 decoding of the documents the UI sends: the lenient reading and what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "commands/native.hpp"

namespace garolan::commands {
namespace {

using namespace std::string_literals;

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
