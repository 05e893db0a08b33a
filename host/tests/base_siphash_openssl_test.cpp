// SipHash of base against OpenSSL's SIPHASH MAC, for SipHash-1-3 (the tokens) and 2-4. Linux only:
// the Windows build has no OpenSSL.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "base/siphash.hpp"

namespace garolan {
namespace {

// The key bytes 00 through 0f, read little-endian into two 64-bit halves, as in the SipHash
// reference test vectors.
constexpr SipKey reference_key{0x0706050403020100, 0x0f0e0d0c0b0a0908};

// Byte i holds i modulo 256; here lengths never exceed 80, so every value is just the index.
std::vector<unsigned char> counting_bytes(std::size_t length) {
  std::vector<unsigned char> bytes(length);
  for (std::size_t i = 0; i < length; ++i)
    bytes[i] = static_cast<unsigned char>(i);
  return bytes;
}

// OpenSSL's SIPHASH with the given rounds, or nothing where the provider lacks it.
std::optional<std::uint64_t> openssl_siphash(SipKey key, const std::vector<unsigned char> &bytes,
                                             unsigned c_rounds, unsigned d_rounds) {
  // OpenSSL takes the key as 16 raw bytes, so k0 is spread little-endian into the first eight and
  // k1 into the last eight; reference_key thus becomes 00, 01, … 0f in order.
  std::array<unsigned char, 16> raw{};
  for (int i = 0; i < 8; ++i) {
    raw[i] = static_cast<unsigned char>(key.k0 >> (8 * i));
    raw[8 + i] = static_cast<unsigned char>(key.k1 >> (8 * i));
  }
  // Asks for the 8-byte (64-bit) tag instead of the 16-byte one; the c and d round counts travel
  // as parameters beside it.
  std::size_t size = 8;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &c_rounds),
      OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &d_rounds),
      OSSL_PARAM_construct_end(),
  };
  std::array<unsigned char, 8> out{};
  std::size_t written = 0;
  EVP_MAC *mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
  EVP_MAC_CTX *context = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
  // Any failing step, or an output other than 8 bytes, leaves done false; the context and mac are
  // freed on every path before the result is judged.
  bool done = context != nullptr && EVP_MAC_init(context, raw.data(), raw.size(), params) == 1 &&
              EVP_MAC_update(context, bytes.data(), bytes.size()) == 1 &&
              EVP_MAC_final(context, out.data(), &written, out.size()) == 1 && written == 8;
  EVP_MAC_CTX_free(context);
  EVP_MAC_free(mac);
  if (!done)
    return std::nullopt;
  // Rebuilds the tag little-endian into one integer so it compares directly with the 64-bit value
  // from siphash13 and siphash.
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= static_cast<std::uint64_t>(out[i]) << (8 * i);
  return value;
}

TEST(SipHash, SameAsOpenSslForOneThreeAndTwoFour) {
  // Hashing an empty message probes whether the provider offers SIPHASH with these rounds; without
  // it the test is skipped instead of failing.
  if (!openssl_siphash(reference_key, {}, 1, 3))
    GTEST_SKIP() << "this OpenSSL offers no SIPHASH";
  // The reference, an all-zero and a mixed key; lengths 0 to 80 cover the empty message and every
  // tail length 0 to 7 across up to ten 8-byte blocks.
  const SipKey keys[] = {reference_key, {0, 0}, {~0ULL, 0x0123456789abcdefULL}};
  for (const SipKey &key : keys) {
    for (std::size_t length = 0; length <= 80; ++length) {
      std::vector<unsigned char> bytes = counting_bytes(length);
      // Scrambles each byte to i*37+11 modulo 256, so index 1 becomes 48 and index 7 becomes 14,
      // making the message more than a counting sequence.
      for (unsigned char &byte : bytes)
        byte = static_cast<unsigned char>(byte * 37 + 11);
      EXPECT_EQ(siphash13(key, bytes), openssl_siphash(key, bytes, 1, 3)) << length;
      EXPECT_EQ(siphash(key, bytes, 2, 4), openssl_siphash(key, bytes, 2, 4)) << length;
    }
  }
}

} // namespace
} // namespace garolan
