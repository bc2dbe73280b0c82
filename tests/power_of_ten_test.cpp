#include "power_of_ten.h"

#include <gtest/gtest.h>

#include <limits>

#include "extended.h"
#include "power_of_ten_table.h"

namespace zarn {
namespace {

using test::Hex;

TEST(ScaleByPowerOfTen, ZeroLeavesTheValueAsItIs) {
  const long double unusual = test::Extended(0x0000, 0x8000000000000001);  // pseudo-denormal
  EXPECT_EQ(Hex(ScaleByPowerOfTen(unusual, 0)), Hex(unusual));
  EXPECT_EQ(Hex(ScaleByPowerOfTen(-0.0L, 0)), Hex(-0.0L));
}

TEST(ScaleByPowerOfTen, SaturatesOutsideTheTables) {
  constexpr long double infinity = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(ScaleByPowerOfTen(0.0L, 5120), infinity);
  EXPECT_EQ(ScaleByPowerOfTen(-3.0L, 6000), infinity);
  EXPECT_EQ(Hex(ScaleByPowerOfTen(-3.0L, -5120)), Hex(0.0L));
  EXPECT_EQ(Hex(ScaleByPowerOfTen(1e4000L, -100000)), Hex(0.0L));
}

// Each factor is applied in turn and rounded before the next: the result is
// not the extended value nearest to x × 10^n.
TEST(ScaleByPowerOfTen, AppliesTheThreeFactorsInTurn) {
  struct Case {
    int n;
    long double expected;
  };
  const long double x = 3.0L;
  const Case cases[] = {
      {7, x * PowersOfTenOnes[7]},
      {32, x * PowersOfTenOnes[0] * PowersOfTenThirtyTwos[0]},
      {126, x * PowersOfTenOnes[30] * PowersOfTenThirtyTwos[2]},
      {512, x * PowersOfTenFiveTwelves[0]},
      {4931, x * PowersOfTenOnes[3] * PowersOfTenThirtyTwos[9] * PowersOfTenFiveTwelves[8]},
      {1023, x * PowersOfTenOnes[31] * PowersOfTenThirtyTwos[14] * PowersOfTenFiveTwelves[0]},
      {-7, x / PowersOfTenOnes[7]},
      {-600, x / PowersOfTenOnes[24] / PowersOfTenThirtyTwos[1] / PowersOfTenFiveTwelves[0]},
      {-4949, x / PowersOfTenOnes[21] / PowersOfTenThirtyTwos[9] / PowersOfTenFiveTwelves[8]},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(ScaleByPowerOfTen(x, c.n)), Hex(c.expected)) << "n = " << c.n;
  }
}

}  // namespace
}  // namespace zarn
