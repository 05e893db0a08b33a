// Record times, JSON reading and session tokens of the Wi-Fi state.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "wifi/iso_time.hpp"
#include "wifi/json.hpp"
#include "wifi/token.hpp"

namespace garolan::wifi {
namespace {

TEST(WifiTime, IsoTextInUtc) {
  EXPECT_EQ(iso_time(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_time(1'797'000'000'042), "2026-12-11T14:40:00.042Z");
}

TEST(WifiJson, ParsesOrRefusesWithAMessage) {
  EXPECT_TRUE(parse_json(R"({"a":[1,{"b":"é"}]})"));
  Result<Json> broken = parse_json("{\"a\":");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("parse error"), std::string::npos) << broken.error();

  // Deep nesting would crash the serialiser of a connection's thread: refused as unreadable.
  EXPECT_TRUE(parse_json(std::string(100, '[') + std::string(100, ']')));
  EXPECT_FALSE(parse_json(std::string(101, '[') + std::string(101, ']')));
  EXPECT_FALSE(parse_json(std::string(2'000'000, '[')));
  EXPECT_TRUE(parse_json(
      R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\""])"))
      << "brackets inside strings do not count";

  Json record = Json::parse(R"({"n":5,"big":18446744073709551615,"f":5.5,"t":"x","b":true})");
  EXPECT_EQ(whole_field(record, "n"), 5);
  EXPECT_EQ(whole_field(record, "big"), std::nullopt);
  EXPECT_EQ(whole_field(record, "f"), std::nullopt);
  EXPECT_EQ(whole_field(record, "t"), std::nullopt);
  EXPECT_EQ(text_or(record, "n", "def"), "def");
  EXPECT_EQ(boolean_field(record, "b"), true);
  EXPECT_FALSE(true_field(record, "t"));
  EXPECT_EQ(to_json_text(Json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

// Plain SipHash with c compression and d finalisation rounds, to check OpenSSL's parameters.
std::uint64_t reference_siphash(std::uint64_t k0, std::uint64_t k1, const std::string &bytes, int c,
                                int d) {
  auto rotl = [](std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0, v1 = 0x646f72616e646f6dULL ^ k1;
  std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0, v3 = 0x7465646279746573ULL ^ k1;
  auto round = [&] {
    v0 += v1;
    v1 = rotl(v1, 13);
    v1 ^= v0;
    v0 = rotl(v0, 32);
    v2 += v3;
    v3 = rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = rotl(v1, 17);
    v1 ^= v2;
    v2 = rotl(v2, 32);
  };
  std::size_t full = bytes.size() / 8 * 8;
  auto word = [&](std::size_t at, std::size_t count) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < count; ++i)
      m |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return m;
  };
  for (std::size_t at = 0; at < full; at += 8) {
    std::uint64_t m = word(at, 8);
    v3 ^= m;
    for (int i = 0; i < c; ++i)
      round();
    v0 ^= m;
  }
  std::uint64_t last =
      word(full, bytes.size() - full) | (static_cast<std::uint64_t>(bytes.size()) << 56);
  v3 ^= last;
  for (int i = 0; i < c; ++i)
    round();
  v0 ^= last;
  v2 ^= 0xff;
  for (int i = 0; i < d; ++i)
    round();
  return v0 ^ v1 ^ v2 ^ v3;
}

TEST(WifiToken, SipHashOneThreeAndTokenShape) {
  // The published SipHash-2-4 vector checks the reference itself.
  std::string fifteen;
  for (int i = 0; i < 15; ++i)
    fifteen += static_cast<char>(i);
  EXPECT_EQ(reference_siphash(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, fifteen, 2, 4),
            0xa129ca6149be45e5ULL);
  for (const std::string &input : {std::string(), std::string(24, '\x7f'), fifteen}) {
    const auto *data = reinterpret_cast<const unsigned char *>(input.data());
    EXPECT_EQ(siphash13(11, 22, {data, input.size()}), reference_siphash(11, 22, input, 1, 3));
  }

  TokenMaker maker(1, 2);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string token = maker.make(1'797'000'000'000);
    ASSERT_EQ(token.size(), 64u);
    ASSERT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 200u) << "the counter separates tokens of the same millisecond";
  EXPECT_NE(TokenMaker().make(5), TokenMaker().make(5)) << "random keys per maker";

  EXPECT_TRUE(same_secret("abc", "abc"));
  EXPECT_FALSE(same_secret("abc", "abd"));
  EXPECT_FALSE(same_secret("abc", "abcd"));
  EXPECT_FALSE(same_secret("", "a"));
}

} // namespace
} // namespace garolan::wifi
