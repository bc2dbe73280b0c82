// The short way's quotient by 10^1 to 10^8 against the plain quotient
// through the wide division.
#include "short_quotient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zarn::integer_extended {
namespace {

// Every mantissa below 2^16; the largest, those near powers of two (whose
// quotients are nearest the top of the 64 bits) and multiples of 5^8 (exact
// quotients); and random ones below the limit.
std::vector<std::uint64_t> MantissasToCheck() {
  std::vector<std::uint64_t> mantissas;
  for (std::uint64_t m = 1; m < 1 << 16; ++m) mantissas.push_back(m);
  for (std::uint64_t m : {ShortDividendLimit - 1, std::uint64_t{999999999}}) {
    mantissas.push_back(m);
  }
  for (int bit = 16; bit < 30; ++bit) {
    const std::uint64_t power = std::uint64_t{1} << bit;
    mantissas.insert(mantissas.end(), {power - 1, power, power + 1});
  }
  for (std::uint64_t m = 390625; m < ShortDividendLimit; m += 390625 * 97) mantissas.push_back(m);
  std::mt19937_64 random(8);
  for (int i = 0; i < 100000; ++i) mantissas.push_back(random() % (ShortDividendLimit - 1) + 1);
  return mantissas;
}

TEST(ShortQuotient, IsThePlainQuotient) {
  int mismatches = 0;
  for (const std::uint64_t m : MantissasToCheck()) {
    for (int k = 1; k <= ShortDivisorDigits; ++k) {
      const Extended ours = ShortQuotient(m, ShortReciprocals[k]);
      const Extended plain = Quotient(Normalized(m), OnesFactors[k].value);
      if ((ours.significand != plain.significand || ours.exponent != plain.exponent) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << m << " / 10^" << k;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace zarn::integer_extended
