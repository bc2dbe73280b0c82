// The four-digit texts "0000" to "4951", one after the other: every
// magnitude that a result's decimal exponent can have, so that its digits
// are read in one piece.
#pragma once

#include <array>
#include <cstddef>

namespace zarn {

inline constexpr std::size_t ExponentDigitsCount = 4952;

inline constexpr std::array<char, 4 * ExponentDigitsCount> ExponentDigits = [] {
  std::array<char, 4 * ExponentDigitsCount> digits{};
  for (std::size_t i = 0; i < ExponentDigitsCount; ++i) {
    digits[4 * i] = static_cast<char>('0' + i / 1000);
    digits[4 * i + 1] = static_cast<char>('0' + i / 100 % 10);
    digits[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    digits[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return digits;
}();

}  // namespace zarn
