#include "decimal_form.h"

namespace zarn {
namespace {

constexpr std::uint64_t TenToThe17 = 100000000000000000;
constexpr std::uint64_t TenToThe18 = 1000000000000000000;

// The cut to 15 digits by the 16th alone, half away from zero.
DecimalForm CutToFifteen(std::uint64_t eighteen, int exponent) {
  // The 16th digit is 5 or more exactly when the last three make 500 or more.
  std::uint64_t fifteen = eighteen / 1000;
  if (eighteen - fifteen * 1000 >= 500 && ++fifteen == decimal_form::TenToThe15) {
    fifteen = decimal_form::TenToThe14;
    ++exponent;
  }
  return {fifteen, exponent, static_cast<std::uint32_t>(fifteen / decimal_form::TenToThe8)};
}

}  // namespace

// In integers (integer_extended.h): every intermediate of the scaling lies
// between the value and a result below 2.5 × 10^18, so none leaves the normal
// range.
DecimalForm StepwiseDecimal(ExtendedBits bits) {
  namespace ie = integer_extended;
  const int binaryExponent = bits.biasedExponent - ExtendedExponentBias;
  int exponent = decimal_form::FirstExponentEstimate(binaryExponent);
  const ie::Extended magnitude = {bits.significand, binaryExponent - 63};
  std::uint64_t s = ie::RoundedToInteger(ie::Scaled(magnitude, 18 - exponent));
  if (s >= TenToThe18) {
    // s / 10 keeps at least four bits below the point in 64 bits, so rounding
    // it to 64 bits and then to an integer gives what one rounding gives.
    const std::uint64_t quotient = s / 10;
    const std::uint64_t remainder = s % 10;
    s = quotient + ((remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) ? 1 : 0);
    ++exponent;
  } else if (s < TenToThe17) {
    s *= 10;
    --exponent;
  }
  return CutToFifteen(s, exponent);
}

}  // namespace zarn
