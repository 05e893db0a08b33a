// Token making with OpenSSL: random keys from RAND_bytes, SipHash with 1 compression and 3
// finalisation rounds, constant-time comparison with CRYPTO_memcmp.
#include "wifi/token.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <random>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

std::atomic<std::uint64_t> group_counter{0};

void put_le64(std::uint64_t value, unsigned char *out) {
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t random_key() {
  std::array<unsigned char, 8> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
      value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
  }
  // RAND_bytes only fails without any entropy source; the system's device is the next best.
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> bytes) {
  std::array<unsigned char, 16> key{};
  put_le64(k0, key.data());
  put_le64(k1, key.data() + 8);
  std::size_t size = 8;
  unsigned int c_rounds = 1;
  unsigned int d_rounds = 3;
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
  bool done = context != nullptr && EVP_MAC_init(context, key.data(), key.size(), params) == 1 &&
              EVP_MAC_update(context, bytes.data(), bytes.size()) == 1 &&
              EVP_MAC_final(context, out.data(), &written, out.size()) == 1 && written == 8;
  EVP_MAC_CTX_free(context);
  EVP_MAC_free(mac);
  if (!done)
    return 0;
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= static_cast<std::uint64_t>(out[i]) << (8 * i);
  return value;
}

TokenMaker::TokenMaker() : m_k0(random_key()), m_k1(random_key()) {}

std::string TokenMaker::make(std::int64_t now_ms) const {
  std::string token;
  token.reserve(16 * limits::token_groups);
  for (int group = 0; group < limits::token_groups; ++group) {
    std::array<unsigned char, 24> input{};
    put_le64(static_cast<std::uint64_t>(now_ms), input.data());
    put_le64(group_counter.fetch_add(1) + 1, input.data() + 8);
    put_le64(static_cast<std::uint64_t>(group), input.data() + 16);
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx",
                  static_cast<unsigned long long>(siphash13(m_k0, m_k1, input)));
    token += hex.data();
  }
  return token;
}

bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace garolan::wifi
