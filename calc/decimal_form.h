// The decimal form of a finite nonzero result: the 15 digits and the decimal
// exponent that its text shows, by two routes that give the same form. The
// stepwise route follows the rules step by step; the one-product route gets
// the same form from one product for all but a few values in a thousand, and
// says so when it cannot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "decimal_scale_table.h"
#include "extended_bits.h"
#include "integer_extended.h"

namespace zarn {

// The value is 0.d1d2…d15 × 10^exponent, with d1…d15 as one integer in
// [10^14, 10^15), trailing zeros included. d1…d7 come along as their own
// integer: the one-product route takes them from its product beside the
// digits, so that the text's two halves need no division of the digits.
struct DecimalForm {
  std::uint64_t digits;
  int exponent;
  std::uint32_t leadingSeven;

  friend bool operator==(const DecimalForm&, const DecimalForm&) = default;
};

// For a normal encoding (biased exponent 1 to 0x7FFE, integer bit set): the
// first estimate E of the decimal exponent, the magnitude scaled by
// ScaleByPowerOfTen to 18 − E digits and rounded to an integer s, s brought
// into [10^17, 10^18) by one division or multiplication by ten, and the cut
// of s to 15 digits by its 16th digit alone, half away from zero.
DecimalForm StepwiseDecimal(ExtendedBits bits);

namespace decimal_form {

inline constexpr std::uint64_t TenToThe8 = 100000000;
inline constexpr std::uint64_t TenToThe14 = 100000000000000;
inline constexpr std::uint64_t TenToThe15 = 1000000000000000;

// log10 2 × 2^16, taken slightly low.
inline constexpr int Log10Of2Times2To16 = 19728;

// ⌊e2 × log10 2⌋ + 1; one too low or too high at worst, which the scaling
// corrects.
constexpr int FirstExponentEstimate(int binaryExponent) {
  return ((binaryExponent * Log10Of2Times2To16) >> 16) + 1;
}

// The 15 digits of an 18-digit-scale integer s and the step of the exponent:
// ⌊(s + offset) / divisor⌋ is d1…d15 as the rules cut them, whether s lies
// below 10^17 (s × 10 cut by its 16th digit), in [10^17, 10^18), or above
// (s / 10 rounded to even, then cut).
struct CutStep {
  std::uint64_t offset;
  std::uint64_t divisor;
  int exponentStep;
};

// Quarter units, the resolution of the product below.
inline constexpr std::uint64_t QuartersPerUnit = 4;
inline constexpr CutStep CutSteps[3] = {{QuartersPerUnit * 50, QuartersPerUnit * 100, -1},
                                        {QuartersPerUnit * 500, QuartersPerUnit * 1000, 0},
                                        {QuartersPerUnit * 5005, QuartersPerUnit * 10000, 1}};

// How far, in quarter units, four times the stepwise s may lie from the
// product's 4s. The rules' s carries up to six roundings of 2^-64 each (three
// table factors and three steps) and the product three (the two table
// entries that make its power of ten, and their product's rounding): below
// 2.5 × 10^18 that is 0.82 + 0.41 units, plus half a unit for the rounding to
// an integer and a quarter for the truncation of 4s: 7.9 in all.
inline constexpr std::uint64_t Uncertainty = 12;

// The lowest and highest n = 18 − E that a normal encoding's first estimate
// E gives.
inline constexpr int ScaleLowest = 18 - FirstExponentEstimate(16383);
inline constexpr int ScaleHighest = 18 - FirstExponentEstimate(-16382);

// 10^n for each of those n: 10^l (l = n mod 32, power_of_ten_table.h) times
// 10^(n − l) (decimal_scale_table.h), rounded. One entry, so that the cut
// waits for one multiplication instead of two.
inline constexpr auto DecimalScales = [] {
  std::array<integer_extended::Extended, ScaleHighest - ScaleLowest + 1> table{};
  for (int n = ScaleLowest; n <= ScaleHighest; ++n) {
    const PowerOfTen& low = PowersOfTenOnes[n & 31];
    const PowerOfTen& high = DecimalScaleSteps[(n >> 5) - DecimalScaleLowest];
    table[static_cast<std::size_t>(n - ScaleLowest)] = integer_extended::Product(
        {low.significand, low.exponent}, {high.significand, high.exponent});
  }
  return table;
}();

// The entry of DecimalScales for n = 18 − E, from the biased exponent b in one
// product and one shift: with L = Log10Of2Times2To16,
// 18 − E − ScaleLowest = ⌊(K − L × b) / 2^16⌋, where K takes in the bias and
// the table's start, and 2^16 − 1 more, as
// −⌊x / 2^16⌋ = ⌊(2^16 − 1 − x) / 2^16⌋. The table's address then waits for
// three steps, not seven.
inline constexpr std::uint32_t ScaleIndexBase = static_cast<std::uint32_t>(
    (18 - ScaleLowest) * 65536 - 1 + Log10Of2Times2To16 * ExtendedExponentBias);

constexpr std::size_t ScaleIndex(int biasedExponent) {
  return (ScaleIndexBase - Log10Of2Times2To16 * static_cast<std::uint32_t>(biasedExponent)) >> 16;
}

static_assert([] {
  for (int b = 1; b < ExtendedMaxBiasedExponent; ++b) {
    const int n = 18 - FirstExponentEstimate(b - ExtendedExponentBias);
    if (ScaleIndex(b) != static_cast<std::size_t>(n - ScaleLowest)) return false;
  }
  return true;
}());

// One product: the significand times 10^n (DecimalScales), with n = 18 − E,
// gives 4s to within Uncertainty. When no multiple of the cut's divisor lies
// that close, the cut of the rules' s is the cut of the product's; otherwise
// false.
[[gnu::always_inline]] inline bool OneProductDecimal(ExtendedBits bits, DecimalForm& form) {
  namespace ie = integer_extended;
  const int binaryExponent = bits.biasedExponent - ExtendedExponentBias;
  const int estimate = FirstExponentEstimate(binaryExponent);
  const ie::Extended& scale = DecimalScales[ScaleIndex(bits.biasedExponent)];
  const auto product = static_cast<ie::Uint128>(bits.significand) * scale.significand;
  // sig × 2^(e2 − 63) × 10^n = product × 2^(e2 − 63 + scale.exponent).
  // The shift lies between 64 and 68 for every exponent, so the quarters come
  // from the high word alone.
  const int shift = -(binaryExponent - 61 + scale.exponent);
  const auto quarters = static_cast<std::uint64_t>(product >> 64) >> (shift - 64);

  const int range = (quarters >= QuartersPerUnit * 100000000000000000 - 2 ? 1 : 0) +
                    (quarters >= QuartersPerUnit * 1000000000000000000 - 2 ? 1 : 0);
  const std::uint64_t t = quarters + CutSteps[range].offset;
  const std::uint64_t divisor = CutSteps[range].divisor;
  // Divisions by constants, cheaper than by a variable. d1…d7 are
  // ⌊t / (divisor × 10^8)⌋, taken beside the digits rather than after them.
  std::uint64_t digits = range == 0 ? t / (QuartersPerUnit * 100) : t / (QuartersPerUnit * 1000);
  std::uint64_t leading = range == 0 ? t / (QuartersPerUnit * 100 * TenToThe8)
                                     : t / (QuartersPerUnit * 1000 * TenToThe8);
  if (range == 2) {
    digits = t / (QuartersPerUnit * 10000);
    leading = t / (QuartersPerUnit * 10000 * TenToThe8);
  }
  const std::uint64_t remainder = t - digits * divisor;
  if (remainder - Uncertainty >= divisor - 2 * Uncertainty) return false;
  int exponent = estimate + CutSteps[range].exponentStep;
  if (digits == TenToThe15) {
    digits = TenToThe14;
    leading = TenToThe14 / TenToThe8;
    ++exponent;
  }
  form = {digits, exponent, static_cast<std::uint32_t>(leading)};
  return true;
}

}  // namespace decimal_form

// The decimal form of a normal encoding, by one product where that gives it.
[[gnu::always_inline]] inline DecimalForm ToDecimalForm(ExtendedBits bits) {
  DecimalForm form;
  if (!decimal_form::OneProductDecimal(bits, form)) form = StepwiseDecimal(bits);
  return form;
}

}  // namespace zarn
