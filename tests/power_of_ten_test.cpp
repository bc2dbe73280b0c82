#include "power_of_ten.h"

#include <gtest/gtest.h>

#include "extended.h"

namespace zarn {
namespace {

using test::Exact;
using test::Hex;

TEST(ScaleByPowerOfTen, ZeroLeavesTheValueAsItIs) {
  const ExtendedBits unusual = ExtendedOf(0x0000, 0x8000000000000001);  // pseudo-denormal
  EXPECT_EQ(Hex(ScaleByPowerOfTen(unusual, 0)), Hex(unusual));
  EXPECT_EQ(Hex(ScaleByPowerOfTen(Exact(-0.0), 0)), Hex(Exact(-0.0)));
}

TEST(ScaleByPowerOfTen, SaturatesOutsideTheTables) {
  const ExtendedBits infinity = ExtendedOf(0x7FFF, 0x8000000000000000);
  EXPECT_EQ(ScaleByPowerOfTen(Exact(0.0), 5120), infinity);
  EXPECT_EQ(ScaleByPowerOfTen(Exact(-3.0), 6000), infinity);
  EXPECT_EQ(Hex(ScaleByPowerOfTen(Exact(-3.0), -5120)), Hex(Exact(0.0)));
  EXPECT_EQ(Hex(ScaleByPowerOfTen(ExtendedOf(0x73D1, 0x8000000000000000), -100000)),
            Hex(Exact(0.0)));
}

struct Case {
  ExtendedBits x;
  int n;
  const char* expected;
};

// Each factor is applied in turn and rounded before the next: the result is
// not the extended value nearest to x × 10^n. The expected values are the
// x87 unit's.
TEST(ScaleByPowerOfTen, AppliesTheThreeFactorsInTurn) {
  const ExtendedBits x = Exact(3.0);
  const Case cases[] = {
      {x, 7, "4017E4E1C00000000000"},     {x, 32, "406AECA8847C4129106D"},
      {x, 126, "41A38DD18C987BC17D00"},   {x, 512, "46A5AA533882FC8AED55"},
      {x, 4931, "7FFD811AD198D118FA7B"},  {x, 1023, "4D46F1C159D49B5941B4"},
      {x, -7, "3FE9A10FAFA06C1BB20D"},    {x, -600, "3837AC3837FCA07FEEF4"},
      {x, -4949, "00000000000000000052"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(ScaleByPowerOfTen(c.x, c.n)), c.expected) << "n = " << c.n;
  }
}

// Beyond the normal range each step rounds once to the subnormals or
// overflows to infinity, as the x87 unit does with those exceptions masked;
// special encodings come out as the unit gives them.
TEST(ScaleByPowerOfTen, GivesTheUnitsResultsBeyondTheNormalRange) {
  const ExtendedBits smallestNormal = ExtendedOf(0x0001, 0x8000000000000000);
  const Case cases[] = {
      {smallestNormal, -1, "00000CCCCCCCCCCCCCCD"},
      {smallestNormal, -19, "00000000000000000001"},
      {smallestNormal, -30, "00000000000000000000"},
      {ExtendedOf(0x0000, 0x0000000000000005), 3, "00000000000000001388"},
      {ExtendedOf(0x0000, 0x0000000000000005), 4000, "33AC831491F67EF577BD"},
      {Exact(3.0), 4950, "7FFF8000000000000000"},
      {ExtendedOf(0x0000, 0x8000000000000001), 1, "0004A000000000000001"},
      {ExtendedOf(0x7FFF, 0xC000000000000001), 5, "7FFFC000000000000001"},  // quiet NaN
      {ExtendedOf(0x7FFF, 0x8000000000000001), 5, "7FFFC000000000000001"},  // signalling NaN
      {ExtendedOf(0x4000, 0x4000000000000000), 5, "FFFFC000000000000000"},  // unnormal
      {ExtendedOf(0xFFFF, 0x8000000000000000), -5, "FFFF8000000000000000"},
      {Exact(-0.0), 9, "80000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(ScaleByPowerOfTen(c.x, c.n)), c.expected) << Hex(c.x) << " n = " << c.n;
  }
}

}  // namespace
}  // namespace zarn
