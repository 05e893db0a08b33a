// Comparing secrets without leaking, through the time taken, where the first difference lies.
#pragma once

#include <string_view>

namespace garolan {

// True when both texts are equal. The time depends on the length only: every byte is looked at
// whatever the earlier ones held (the length itself is not a secret here).
inline bool equal_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  // volatile: the compiler may not turn the loop back into an early exit.
  volatile unsigned char result = difference;
  return result == 0;
}

} // namespace garolan
