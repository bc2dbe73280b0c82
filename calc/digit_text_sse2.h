// The fifteen digits of a result as characters, worked out side by side in
// one SSE register: the number's 4-digit groups come from two divisions of
// both halves at once, every digit of the four groups from quotients by 10,
// 100 and 1000 taken at once, and the text leaves the register with one
// store. A short text is put together in the register as well.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

namespace zarn::sse2 {

// Sixteen characters, the first in the lowest byte.
using Characters = __m128i;

// d1…d15 as characters in the bytes 0 to 14 of `characters` (byte 15 is 0),
// and the count that remains once trailing zeros are dropped.
struct DigitText {
  Characters characters;
  int count;
};

// `digits` lies in [10^14, 10^15), so that d1 is never 0, and
// `leadingSeven` is digits / 10^8.
inline DigitText FifteenDigits(std::uint64_t digits, std::uint32_t leadingSeven) {
  // The two halves, 0d1…d7 and d8…d15, in the 64-bit lanes; then each half
  // / 10^4 (× 0xD1B71759 >> 45) into 4-digit groups g in 32-bit lanes.
  const std::uint64_t trailingEight = digits - std::uint64_t{leadingSeven} * 100000000;
  const __m128i halves =
      _mm_unpacklo_epi64(_mm_cvtsi32_si128(static_cast<int>(leadingSeven)),
                         _mm_cvtsi64_si128(static_cast<long long>(trailingEight)));
  const __m128i high4 =
      _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
  const __m128i low4 = _mm_sub_epi32(halves, _mm_mul_epu32(high4, _mm_set1_epi32(10000)));
  const __m128i groups = _mm_or_si128(high4, _mm_slli_epi64(low4, 32));
  // With q(m) = ⌊g / 10^m⌋, the digit in byte j of a group's lane is
  // q(3 − j) − 10 × q(4 − j); so the four are Q − 2560 × Q in 32-bit
  // arithmetic, Q being the sum of q(m) × 256^(3 − m) (the q(0) × 2^32 that
  // 2560 × Q would hold falls off), and the three quotients, each the high
  // half of one product (× 6554, × 41944 >> 6, × 33555 >> 9, exact below
  // 16384, 43690 and 59074), are taken side by side.
  const __m128i tens = _mm_mulhi_epu16(groups, _mm_set1_epi32(6554));
  const __m128i hundreds = _mm_srli_epi32(_mm_mulhi_epu16(groups, _mm_set1_epi32(41944)), 6);
  const __m128i thousands = _mm_srli_epi32(_mm_mulhi_epu16(groups, _mm_set1_epi32(33555)), 9);
  const __m128i sum =
      _mm_add_epi32(_mm_add_epi32(thousands, _mm_slli_epi32(hundreds, 8)),
                    _mm_add_epi32(_mm_slli_epi32(tens, 16), _mm_slli_epi32(groups, 24)));
  const __m128i values =
      _mm_sub_epi32(sum, _mm_add_epi32(_mm_slli_epi32(sum, 11), _mm_slli_epi32(sum, 9)));

  // The last nonzero digit counts them, the leading 0 of the first half
  // included; that 0 is shifted out. d1 is never 0, so the mask never is.
  const auto nonzero =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(values, _mm_setzero_si128())));
  const int count = 31 - std::countl_zero(nonzero);
  return {_mm_srli_si128(_mm_add_epi8(values, _mm_set1_epi8('0')), 1), count};
}

// The characters with `mark` put in after the first `at` of them, the last
// character falling off; at = 16 leaves them as they are.
inline __m128i ByteIndex() {
  return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline Characters WithMarkAfter(Characters characters, int at, char mark) {
  const __m128i index = ByteIndex();
  const __m128i position = _mm_set1_epi8(static_cast<char>(at));
  const __m128i before = _mm_cmplt_epi8(index, position);
  const __m128i here = _mm_cmpeq_epi8(index, position);
  const __m128i after = _mm_andnot_si128(_mm_or_si128(before, here), _mm_slli_si128(characters, 1));
  return _mm_or_si128(
      _mm_or_si128(_mm_and_si128(characters, before), _mm_and_si128(here, _mm_set1_epi8(mark))),
      after);
}

// The characters moved `count` places on, for count from 0 to 16; zeros come
// in at the start.
inline Characters ShiftedOn(Characters characters, int count) {
  // Both 64-bit halves shifted, and the first half's bytes that leave it
  // carried into the second; a shift by 64 bits or more gives zero, so of
  // the two carries only the one that applies is not zero.
  const int bits = 8 * count;
  const __m128i firstInSecond = _mm_slli_si128(characters, 8);
  return _mm_or_si128(_mm_sll_epi64(characters, _mm_cvtsi32_si128(bits)),
                      _mm_or_si128(_mm_srl_epi64(firstInSecond, _mm_cvtsi32_si128(64 - bits)),
                                   _mm_sll_epi64(firstInSecond, _mm_cvtsi32_si128(bits - 64))));
}

// The first `count` characters, for count from 0 to 16, and zeros after them.
inline Characters FirstOf(Characters characters, int count) {
  return _mm_and_si128(characters,
                       _mm_cmplt_epi8(ByteIndex(), _mm_set1_epi8(static_cast<char>(count))));
}

// The eight bytes of `word`, the lowest first, and eight zeros.
inline Characters EightOf(std::uint64_t word) {
  return _mm_cvtsi64_si128(static_cast<long long>(word));
}

// The characters of both, each of which holds zeros where the other has
// characters.
inline Characters Merged(Characters a, Characters b) { return _mm_or_si128(a, b); }

inline void StoreSixteen(char* out, Characters characters) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), characters);
}

}  // namespace zarn::sse2
