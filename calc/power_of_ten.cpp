/*
 * Settles special encodings from their bits, so that only finite nonzero values reach the integer
 * arithmetic, which scales the magnitude while the sign bypasses it.
 */
#include "power_of_ten.h"

#include "integer_extended.h"

namespace zarn {

ExtendedBits ScaleByPowerOfTen(ExtendedBits x, int n) {
  constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
  constexpr ExtendedBits defaultNaN = {true, ExtendedMaxBiasedExponent, 0xC000000000000000};
  if (n == 0) return x;
  // Tested before x is classified, so even a NaN or negative x ends here.
  if (n >= 5120) return {false, ExtendedMaxBiasedExponent, integerBit};
  if (n <= -5120) return {false, 0, 0};
  const bool integerBitSet = (x.significand & integerBit) != 0;
  if (x.biasedExponent == ExtendedMaxBiasedExponent) {
    if (!integerBitSet) return defaultNaN;
    if (x.significand == integerBit) return x;  // infinity
    // Setting bit 62 quiets the NaN; its sign and other payload bits survive.
    return {x.negative, x.biasedExponent, x.significand | (integerBit >> 1)};
  }
  // Biased exponent 0 is exempt, as subnormals have no integer bit.
  if (x.biasedExponent != 0 && !integerBitSet) return defaultNaN;
  if (x.significand == 0) return x;
  const integer_extended::Extended value = integer_extended::ValueOf(x);
  return integer_extended::EncodingOf(x.negative, integer_extended::ScaledOnGrid(value, n));
}

}  // namespace zarn
