// The hundred two-digit texts "00" to "99", one after the other, so that
// decimal digits can be written two at a time.
#pragma once

#include <array>
#include <cstddef>

namespace zarn {

inline constexpr std::array<char, 200> DigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

}  // namespace zarn
