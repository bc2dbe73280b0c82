// The fifteen digits of a result as characters, written two at a time from
// the table of digit pairs into sixteen bytes, byte by byte in text order on
// every processor, and short texts put together byte by byte: the portable
// twin of digit_text_sse2.h.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "digit_pair_table.h"

namespace zarn::portable {

using Characters = std::array<char, 16>;

// d1…d15 as characters in the bytes 0 to 14 of `characters` (byte 15 is 0),
// and the count that remains once trailing zeros are dropped.
struct DigitText {
  Characters characters;
  int count;
};

// The digits of `value` two at a time from its end, the last pair into the
// bytes `at` and `at` + 1, each pair before it two bytes earlier, down to the
// pair at `lowest`; returns what is left of `value`.
inline std::uint64_t WritePairsBackward(Characters& characters, std::uint64_t value, int at,
                                        int lowest) {
  for (; at >= lowest; at -= 2, value /= 100) {
    std::memcpy(&characters[static_cast<std::size_t>(at)], &DigitPairs[2 * (value % 100)], 2);
  }
  return value;
}

// `digits` lies in [10^14, 10^15), so that d1 is never 0, and
// `leadingSeven` is digits / 10^8.
inline DigitText FifteenDigits(std::uint64_t digits, std::uint32_t leadingSeven) {
  DigitText text{{}, 15};
  // d8…d15, then d1…d7.
  WritePairsBackward(text.characters, digits - std::uint64_t{leadingSeven} * 100000000, 13, 7);
  const std::uint64_t first = WritePairsBackward(text.characters, leadingSeven, 5, 1);
  text.characters[0] = static_cast<char>('0' + first);
  for (std::uint64_t d = digits; d % 10 == 0; d /= 10) --text.count;
  return text;
}

// The characters with `mark` put in after the first `at` of them, the last
// character falling off; at = 16 leaves them as they are.
inline Characters WithMarkAfter(const Characters& characters, int at, char mark) {
  if (at >= 16) return characters;
  Characters result = characters;
  const auto place = static_cast<std::size_t>(at);
  result[place] = mark;
  std::memcpy(&result[place + 1], &characters[place], 15 - place);
  return result;
}

// The characters moved `count` places on, for count from 0 to 16; zeros come
// in at the start.
inline Characters ShiftedOn(const Characters& characters, int count) {
  Characters result{};
  const auto place = static_cast<std::size_t>(count);
  std::memcpy(result.data() + place, characters.data(), 16 - place);
  return result;
}

// The first `count` characters, for count from 0 to 16, and zeros after them.
inline Characters FirstOf(const Characters& characters, int count) {
  Characters result{};
  std::memcpy(result.data(), characters.data(), static_cast<std::size_t>(count));
  return result;
}

// The eight bytes of `word`, the lowest first, and eight zeros.
inline Characters EightOf(std::uint64_t word) {
  Characters result{};
  for (std::size_t i = 0; i < 8; ++i) result[i] = static_cast<char>(word >> (8 * i));
  return result;
}

// The characters of both, each of which holds zeros where the other has
// characters.
inline Characters Merged(const Characters& a, const Characters& b) {
  Characters result;
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<char>(a[i] | b[i]);
  return result;
}

inline void StoreSixteen(char* out, const Characters& characters) {
  std::memcpy(out, characters.data(), characters.size());
}

}  // namespace zarn::portable
