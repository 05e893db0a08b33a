// SipHash as the reference describes it: four 64-bit lanes, ARX rounds, the message length in the
// top byte of the last block.
#include "base/siphash.hpp"

#include <bit>

namespace garolan {
namespace {

struct Lanes {
  std::uint64_t v0, v1, v2, v3;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13) ^ v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = std::rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = std::rotl(v1, 17) ^ v2;
    v2 = std::rotl(v2, 32);
  }

  void absorb(std::uint64_t block, int c_rounds) {
    v3 ^= block;
    for (int i = 0; i < c_rounds; ++i)
      round();
    v0 ^= block;
  }
};

// Up to eight bytes read as a little-endian number, whatever the machine's byte order.
std::uint64_t little_endian(std::span<const unsigned char> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

} // namespace

std::uint64_t siphash(SipKey key, std::span<const unsigned char> bytes, int c_rounds,
                      int d_rounds) {
  Lanes lanes{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
              key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
  const std::size_t whole = bytes.size() - bytes.size() % 8;
  for (std::size_t at = 0; at < whole; at += 8)
    lanes.absorb(little_endian(bytes.subspan(at, 8)), c_rounds);
  const std::uint64_t length_byte = static_cast<std::uint64_t>(bytes.size() & 0xff) << 56;
  lanes.absorb(little_endian(bytes.subspan(whole)) | length_byte, c_rounds);
  lanes.v2 ^= 0xff;
  for (int i = 0; i < d_rounds; ++i)
    lanes.round();
  return lanes.v0 ^ lanes.v1 ^ lanes.v2 ^ lanes.v3;
}

} // namespace garolan
