// Token making: the key from the system's secure generator, SipHash-1-3 from base, and the
// constant-time comparison of base.
#include "wifi/token.hpp"

#include <array>
#include <atomic>
#include <cstdio>

#include "base/constant_time.hpp"
#include "platform/platform.hpp"
#include "wifi/limits.hpp"

namespace garolan::wifi {
namespace {

// The counter is shared by every TokenMaker in the process, and being atomic, concurrent calls
// each get a distinct value.
std::atomic<std::uint64_t> group_counter{0};

// The least significant byte is written first: 0x0102 becomes 02 01 00 00 00 00 00 00.
void put_le64(std::uint64_t value, unsigned char *out) {
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t le64(const unsigned char *bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

} // namespace

std::optional<SipKey> random_sip_key() {
  std::array<unsigned char, 16> bytes{};
  if (!platform::secure_random(bytes))
    return std::nullopt;
  // The 16 random bytes are split into two little-endian 64-bit words.
  return SipKey{le64(bytes.data()), le64(bytes.data() + 8)};
}

Result<std::string> TokenMaker::make(std::int64_t now_ms) {
  // When the source fails, m_key stays empty and the next make asks again.
  if (!m_key && m_source)
    m_key = m_source();
  if (!m_key)
    return failure("aucune clé aléatoire pour les jetons de session");
  std::string token;
  token.reserve(16 * limits::token_groups);
  for (int group = 0; group < limits::token_groups; ++group) {
    std::array<unsigned char, 24> input{};
    put_le64(static_cast<std::uint64_t>(now_ms), input.data());
    // Adding 1 to the old value means the first counter used is 1.
    put_le64(group_counter.fetch_add(1) + 1, input.data() + 8);
    put_le64(static_cast<std::uint64_t>(group), input.data() + 16);
    std::array<char, 17> hex{};
    // %016llx zero-pads, so each group is exactly 16 lower-case digits: 0xab gives
    // "00000000000000ab".
    std::snprintf(hex.data(), hex.size(), "%016llx",
                  static_cast<unsigned long long>(siphash13(*m_key, input)));
    token += hex.data();
  }
  return token;
}

bool same_secret(std::string_view a, std::string_view b) { return equal_constant_time(a, b); }

} // namespace garolan::wifi
