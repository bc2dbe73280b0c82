#include "mantissa_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Without ZARN_X86_64 on x86-64 the comparisons with the unit below would
// compile to nothing; this stops such a build.
#include "build_routes.h"
#ifdef ZARN_X86_64
#include "x87_long_double.h"
#endif

namespace zarn::mantissa_steps {
namespace {

#ifdef ZARN_X86_64

// A × 10 × 10 × 10 on the unit, each product rounded to 64 bits.
long double ThreeStepsOnUnit(std::uint64_t significand) {
  long double a = static_cast<long double>(significand);
  for (int i = 0; i < 3; ++i) {
    a *= 10.0L;
    x87::PassThroughMemory(a);  // each product rounded on its own, in turn
  }
  return a;
}

long double ValueOf(Extended a) {
  return std::ldexp(static_cast<long double>(a.significand), a.exponent);
}
#endif

// Every residue next to each class border, the ends of the range, and
// random significands.
std::vector<std::uint64_t> Significands() {
  std::vector<std::uint64_t> significands;
  for (const std::uint64_t border : detail::ClassStarts) {
    for (std::uint64_t d = 0; d < 2 * (detail::ResidueMask + 1); ++d) {
      significands.push_back(border + d);
      significands.push_back(border - 1 - d);
    }
  }
  significands.push_back(~std::uint64_t{0});
  std::mt19937_64 random(7);
  for (int i = 0; i < 1000000; ++i) significands.push_back(random() | (std::uint64_t{1} << 63));
  return significands;
}

TEST(MantissaStepsTest, ThreeStepsAtOnceAreThreeRoundedProducts) {
  int mismatches = 0;
  for (const std::uint64_t s : Significands()) {
    if (s < detail::Lowest) continue;  // below the first border: not normal
    const Extended block = TimesThousand({s, 0});
    const Extended steps = TimesTen(TimesTen(TimesTen({s, 0})));
    bool same = block.significand == steps.significand && block.exponent == steps.exponent;
#ifdef ZARN_X86_64
    same = same && ValueOf(block) == ThreeStepsOnUnit(s);
#endif
    if (!same && ++mismatches <= 5) ADD_FAILURE() << "significand " << s;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(MantissaStepsTest, ClassesFollowTheDroppedBits) {
  // Each class starts where one more bit is dropped than just below it.
  EXPECT_EQ(TimesTen({detail::FourBitsFrom, 0}).exponent, 4);
  EXPECT_EQ(TimesTen({detail::FourBitsFrom - 1, 0}).exponent, 3);
  EXPECT_EQ(TimesTen(TimesTen(TimesTen({detail::ThirdStepDropsFourFrom - 1, 0}))).exponent, 9);
  EXPECT_EQ(TimesTen(TimesTen(TimesTen({detail::ThirdStepDropsFourFrom, 0}))).exponent, 10);
  EXPECT_LT(detail::ThirdStepDropsFourFrom, detail::SecondStepDropsFourFrom);
  EXPECT_LT(detail::SecondStepDropsFourFrom, detail::FourBitsFrom);
}

#ifdef ZARN_X86_64
TEST(MantissaStepsTest, TimesTenPlusIsTheUnitsTwoRoundedSteps) {
  std::mt19937_64 random(11);
  int mismatches = 0;
  for (int i = 0; i < 300000; ++i) {
    // Near the top of the range too, where the steps carry.
    std::uint64_t s = random() | (std::uint64_t{1} << 63);
    if (i % 4 == 0) s |= ~std::uint64_t{0} << (random() % 64);
    const int exponent = static_cast<int>(random() % 5) - 3;  // as the accumulator leaves 2^64
    const auto digit = static_cast<unsigned>(random() % 10);
    long double unit = std::ldexp(static_cast<long double>(s), exponent);
    unit *= 10.0L;
    x87::PassThroughMemory(unit);  // rounded before the digit is added
    unit += static_cast<long double>(digit);
    x87::PassThroughMemory(unit);  // the sum rounded before it is compared
    if (ValueOf(TimesTenPlus({s, exponent}, digit)) != unit && ++mismatches <= 5) {
      ADD_FAILURE() << "significand " << s << " exponent " << exponent << " digit " << digit;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(MantissaStepsTest, DigitsCountOnlyWhileTheLastPlaceIsFine) {
  // Times ten, 2^63 has a last place of 8: a 7 rounds it up by one place.
  const Extended fine = TimesTenPlus({std::uint64_t{1} << 63, 0}, 7);
  EXPECT_EQ(ValueOf(fine), std::ldexp(10.0L, 63) + 8.0L);
  // With a last place of 2^5, a 9 is below half of it.
  const Extended coarse = TimesTenPlus({std::uint64_t{1} << 63, 2}, 9);
  EXPECT_EQ(ValueOf(coarse), std::ldexp(10.0L, 65));
}
#endif

}  // namespace
}  // namespace zarn::mantissa_steps
