// Record times, JSON reading and session tokens of the Wi-Fi state.
#include <gtest/gtest.h>

#include <set>

#include "wifi/iso_time.hpp"
#include "wifi/json.hpp"
#include "wifi/token.hpp"

namespace garolan::wifi {
namespace {

TEST(WifiTime, IsoTextInUtc) {
  EXPECT_EQ(iso_time(0), "1970-01-01T00:00:00.000Z");
  // start_ms plus 42 ms checks that the milliseconds show as three zero-padded digits.
  EXPECT_EQ(iso_time(1'797'000'000'042), "2026-12-11T14:40:00.042Z");
}

TEST(WifiJson, ParsesOrRefusesWithAMessage) {
  EXPECT_TRUE(parse_json(R"({"a":[1,{"b":"é"}]})"));
  Result<Json> broken = parse_json("{\"a\":");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("parse error"), std::string::npos) << broken.error();

  // Deep nesting would crash the serialiser of a connection's thread: refused as unreadable.
  EXPECT_TRUE(parse_json(std::string(100, '[') + std::string(100, ']')));
  // 100 levels pass and 101 fail, which pins the nesting limit at exactly 100.
  EXPECT_FALSE(parse_json(std::string(101, '[') + std::string(101, ']')));
  // Two million unclosed brackets must also be refused, not crash the parser.
  EXPECT_FALSE(parse_json(std::string(2'000'000, '[')));
  EXPECT_TRUE(parse_json(
      R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\""])"))
      << "brackets inside strings do not count";

  Json record = Json::parse(R"({"n":5,"big":18446744073709551615,"f":5.5,"t":"x","b":true})");
  EXPECT_EQ(whole_field(record, "n"), 5);
  // 18446744073709551615 is beyond the largest int64_t, and whole_field gives nullopt for it.
  // Likewise it gives nullopt for a fraction (5.5) and for text.
  EXPECT_EQ(whole_field(record, "big"), std::nullopt);
  EXPECT_EQ(whole_field(record, "f"), std::nullopt);
  EXPECT_EQ(whole_field(record, "t"), std::nullopt);
  // The field exists but is a number, so text_or falls back to the default.
  EXPECT_EQ(text_or(record, "n", "def"), "def");
  EXPECT_EQ(boolean_field(record, "b"), true);
  EXPECT_FALSE(true_field(record, "t"));
  // The invalid byte 0xFF is written as EF BF BD, the UTF-8 encoding of the Unicode replacement
  // character, so the output stays valid UTF-8.
  EXPECT_EQ(to_json_text(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

TEST(WifiToken, ShapeAndUniqueness) {
  TokenMaker maker(SipKey{1, 2});
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // All 200 tokens are made at the same millisecond, so only the maker's internal counter can
    // tell them apart.
    Result<std::string> token = maker.make(1'797'000'000'000);
    ASSERT_TRUE(token);
    ASSERT_EQ(token.value().size(), 64u);
    ASSERT_EQ(token.value().find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(token.value());
  }
  EXPECT_EQ(seen.size(), 200u) << "the counter separates tokens of the same millisecond";
  EXPECT_NE(TokenMaker().make(5).value(), TokenMaker().make(5).value()) << "random keys per maker";

  EXPECT_TRUE(same_secret("abc", "abc"));
  EXPECT_FALSE(same_secret("abc", "abd"));
  // Strings of different length never match, even when one is a prefix of the other.
  EXPECT_FALSE(same_secret("abc", "abcd"));
  EXPECT_FALSE(same_secret("", "a"));
}

// Without a key the maker refuses, every time, and takes a key once the source gives one: never a
// token that anyone could compute.
TEST(WifiToken, NoKeyNoToken) {
  int asked = 0;
  bool source_works = false;
  // The source counts how often it is asked, so the test can prove a missing key is requested
  // again and a key once obtained is kept.
  TokenMaker maker([&]() -> std::optional<SipKey> {
    ++asked;
    if (!source_works)
      return std::nullopt;
    return SipKey{7, 9};
  });
  EXPECT_FALSE(maker.make(5));
  EXPECT_FALSE(maker.make(6));
  EXPECT_EQ(asked, 2) << "asked again while missing";
  source_works = true;
  Result<std::string> token = maker.make(7);
  ASSERT_TRUE(token);
  // A key is present here, so the token must not be the all-zero text.
  EXPECT_NE(token.value(), std::string(64, '0'));
  EXPECT_TRUE(maker.make(8));
  EXPECT_EQ(asked, 3) << "kept once had";
}

} // namespace
} // namespace garolan::wifi
