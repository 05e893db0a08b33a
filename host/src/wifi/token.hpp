// Session tokens: 64 lower-case hexadecimal digits made of four SipHash-1-3 values under a key from
// the system's random source, and the constant-time comparison used for tokens and hashes. Without
// a key no token is made: a login then fails instead of handing out tokens anyone could rebuild.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "base/siphash.hpp"

namespace garolan::wifi {

// A fresh random key, or nothing when the random source fails.
using KeySource = std::function<std::optional<SipKey>()>;
std::optional<SipKey> random_sip_key();

class TokenMaker {
public:
  // The key comes from `source` at the first token, and is asked again while it is missing.
  explicit TokenMaker(KeySource source = random_sip_key) : m_source(std::move(source)) {}
  explicit TokenMaker(SipKey key) : m_key(key) {}

  // Group g (0 to 3) hashes the time, a process-wide counter and g, as three little-endian
  // 64-bit words; the counter makes two tokens of the same millisecond differ. Fails when no key
  // can be had.
  Result<std::string> make(std::int64_t now_ms);

private:
  KeySource m_source;
  std::optional<SipKey> m_key;
};

// Equal length and equal bytes, in time that depends only on the length.
bool same_secret(std::string_view a, std::string_view b);

} // namespace garolan::wifi
