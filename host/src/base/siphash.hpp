// SipHash, the keyed 64-bit hash of Aumasson and Bernstein, written once for every system: session
// tokens use SipHash-1-3 and must not depend on which algorithms a crypto library happens to offer.
#pragma once

#include <cstdint>
#include <span>

namespace garolan {

struct SipKey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// SipHash with `c_rounds` compression and `d_rounds` finalisation rounds over the bytes; the key
// halves are the little-endian readings of the 16 key bytes.
std::uint64_t siphash(SipKey key, std::span<const unsigned char> bytes, int c_rounds, int d_rounds);

inline std::uint64_t siphash13(SipKey key, std::span<const unsigned char> bytes) {
  return siphash(key, bytes, 1, 3);
}

} // namespace garolan
