#include "format_result.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_mark.h"
#include "fpu.h"
#include "power_of_ten.h"

namespace zarn {
namespace {

constexpr int ExponentBias = 16383;
constexpr int MaxBiasedExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t TenToThe14 = 100000000000000;
constexpr std::uint64_t TenToThe15 = 1000000000000000;

struct ExtendedBits {
  bool negative;
  int biasedExponent;
  std::uint64_t significand;
};

ExtendedBits BitsOf(long double value) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof bytes);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, sizeof significand);
  std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
  return {(signAndExponent & 0x8000) != 0, signAndExponent & MaxBiasedExponent, significand};
}

// The decimal form of a finite nonzero magnitude: `digits` holds d1…d15 as a
// 15-digit integer (trailing zeros included), and the value is
// 0.d1d2…d15 × 10^exponent.
struct DecimalForm {
  std::uint64_t digits;
  int exponent;
};

DecimalForm ToDecimal(long double magnitude, int binaryExponent) {
  // ⌊e2 × log10 2⌋ + 1 with log10 2 taken slightly low; one too low or too
  // high at worst, which the scaling below corrects.
  int exponent = ((binaryExponent * 19728) >> 16) + 1;
  long double s = RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
  if (s >= 1e18L) {
    s /= 10.0L;
    ++exponent;
  } else if (s < 1e17L) {
    s *= 10.0L;
    --exponent;
  }
  const auto eighteen = static_cast<std::uint64_t>(ToInt64(RoundToInteger(s)));

  // Cut to 15 digits by the 16th alone, half away from zero.
  std::uint64_t fifteen = eighteen / 1000;
  if ((eighteen / 100) % 10 >= 5 && ++fifteen == TenToThe15) {
    fifteen = TenToThe14;
    ++exponent;
  }
  return {fifteen, exponent};
}

// Writes the significant digits of `digits` (15 of them, trailing zeros
// dropped) to `out`; returns their count.
int WriteSignificantDigits(std::uint64_t digits, char* out) {
  int count = 15;
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  return count;
}

}  // namespace

std::string FormatResult(long double value) {
  const char mark = DecimalMark;
  const ExtendedBits bits = BitsOf(value);
  if (bits.biasedExponent == 0) return "0";
  const bool integerBitSet = (bits.significand & IntegerBit) != 0;
  if (bits.biasedExponent == MaxBiasedExponent) {
    if (!integerBitSet || (bits.significand & ~IntegerBit) == 0) {
      return bits.negative ? "-INF" : "INF";
    }
    return "NAN";
  }
  if (!integerBitSet) return "NAN";

  const DecimalForm form = ToDecimal(std::fabs(value), bits.biasedExponent - ExponentBias);
  char digits[15];
  const int count = WriteSignificantDigits(form.digits, digits);
  const int e = form.exponent;

  char text[24];
  int length = 0;
  const auto put = [&](char c) { text[length++] = c; };
  const auto putDigits = [&](int from, int to) {
    for (int i = from; i < to; ++i) put(digits[i]);
  };
  if (bits.negative) put('-');
  if (e >= -3 && e <= 0) {
    put('0');
    put(mark);
    for (int i = 0; i < -e; ++i) put('0');
    putDigits(0, count);
  } else if (e >= 1 && e <= 15) {
    putDigits(0, std::min(count, e));
    for (int i = count; i < e; ++i) put('0');
    if (count > e) {
      put(mark);
      putDigits(e, count);
    }
  } else {
    put(digits[0]);
    if (count > 1) {
      put(mark);
      putDigits(1, count);
    }
    put('E');
    int scientific = e - 1;
    if (scientific < 0) {
      put('-');
      scientific = -scientific;
    }
    char exponentDigits[5];
    int exponentLength = 0;
    do {
      exponentDigits[exponentLength++] = static_cast<char>('0' + scientific % 10);
      scientific /= 10;
    } while (scientific != 0);
    while (exponentLength > 0) put(exponentDigits[--exponentLength]);
  }
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace zarn
