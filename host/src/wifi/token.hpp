// Session tokens: 64 lower-case hexadecimal digits made of four SipHash-1-3 values keyed with
// random keys, and the constant-time comparison used for tokens and hashes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace garolan::wifi {

// SipHash-1-3 of `bytes` under the 128-bit key (k0, k1), through OpenSSL's SIPHASH MAC.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::span<const unsigned char> bytes);

class TokenMaker {
public:
  // Keys from the system's random source.
  TokenMaker();
  TokenMaker(std::uint64_t k0, std::uint64_t k1) : m_k0(k0), m_k1(k1) {}

  // Group g (0 to 3) hashes the time, a process-wide counter and g, as three little-endian
  // 64-bit words; the counter makes two tokens of the same millisecond differ.
  std::string make(std::int64_t now_ms) const;

private:
  std::uint64_t m_k0;
  std::uint64_t m_k1;
};

// Equal length and equal bytes, in time that depends only on the length.
bool same_secret(std::string_view a, std::string_view b);

} // namespace garolan::wifi
