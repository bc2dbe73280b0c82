#include "arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "errors.h"
#include "extended.h"
#include "fpu_state.h"

namespace zarn {
namespace {

using test::Hex;

constexpr double LargestDouble = std::numeric_limits<double>::max();
constexpr double SmallestSubnormal = std::numeric_limits<double>::denorm_min();

TEST(RoundOperand, RoundsToNearestDoubleTiesToEven) {
  struct Case {
    const char* why;
    long double value;
    double expected;
  };
  const Case cases[] = {
      {"2^53 + 1 ties down to even",          9007199254740993.0L,      9007199254740992.0},
      {"2^53 + 3 ties up to even",            9007199254740995.0L,      9007199254740996.0},
      {"below the halfway point to 2^1024",   0x1.FFFFFFFFFFFFF7FEp+1023L, LargestDouble},
      {"subnormal keeps fewer bits",          0x1.8p-1074L,             2 * SmallestSubnormal},
      {"half the smallest ties to zero",      0x1p-1075L,               0.0},
      {"just above half rounds up",           0x1.0000000000000002p-1075L, SmallestSubnormal},
      {"far below the range is zero",         1e-400L,                  0.0},
      {"negative zero keeps its sign",        -1e-400L,                 -0.0},
  };
  for (const Case& c : cases) {
    const double rounded = RoundOperand(c.value);
    EXPECT_EQ(rounded, c.expected) << c.why;
    EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected)) << c.why;
    EXPECT_TRUE(test::UnitIsClean()) << c.why;
  }
}

TEST(RoundOperand, OverflowsFromHalfwayToTwoToThe1024) {
  const long double tooLarge[] = {0x1.FFFFFFFFFFFFF8p+1023L, -0x1.FFFFFFFFFFFFF8p+1023L, 1e400L,
                                  std::numeric_limits<long double>::max()};
  for (const long double value : tooLarge) {
    EXPECT_THROW(RoundOperand(value), EOverflow) << Hex(value);
    EXPECT_TRUE(test::UnitIsClean());
  }
}

TEST(ComputeExtended, KeepsResultsBeyondTheDoubleRange) {
  using enum TCalcOperation;
  EXPECT_EQ(ComputeExtended(1e308, Multiplicar, 10.0), static_cast<long double>(1e308) * 10.0L);
  EXPECT_EQ(ComputeExtended(LargestDouble, Somar, LargestDouble), 2.0L * LargestDouble);
  EXPECT_GT(ComputeExtended(1e-200, Multiplicar, 1e-200), 0.0L);
  EXPECT_EQ(ComputeExtended(SmallestSubnormal, Multiplicar, SmallestSubnormal), 0x1p-2148L);
  EXPECT_EQ(ComputeExtended(LargestDouble, Dividir, SmallestSubnormal),
            static_cast<long double>(LargestDouble) * 0x1p1074L);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST(ComputeExtended, RoundsOnceToSixtyFourBits) {
  EXPECT_EQ(Hex(ComputeExtended(1.0, TCalcOperation::Dividir, 3.0)), "3FFDAAAAAAAAAAAAAAAB");
  EXPECT_EQ(ComputeExtended(1.0, TCalcOperation::Somar, 0x1p-63), 1.0L + 0x1p-63L);
  EXPECT_EQ(ComputeExtended(1.0, TCalcOperation::Somar, 0x1p-64), 1.0L);  // tie to even
}

TEST(ComputeExtended, SignsOfZeroFollowRoundingToNearest) {
  using enum TCalcOperation;
  struct Case {
    double first;
    TCalcOperation operation;
    double second;
    bool negative;
  };
  const Case cases[] = {
      {5.0, Subtrair, 5.0, false},    {5.0, Somar, -5.0, false},    {-0.0, Somar, -0.0, true},
      {-0.0, Subtrair, 0.0, true},    {0.0, Multiplicar, -5.0, true}, {-0.0, Multiplicar, -5.0, false},
      {0.0, Dividir, -5.0, true},     {-0.0, Dividir, 5.0, true},
  };
  for (const Case& c : cases) {
    const long double result = ComputeExtended(c.first, c.operation, c.second);
    EXPECT_EQ(result, 0.0L);
    EXPECT_EQ(std::signbit(result), c.negative) << c.first << " op " << c.second;
  }
}

TEST(ComputeExtended, DivisionByZeroFaultsWhateverTheSigns) {
  using enum TCalcOperation;
  EXPECT_THROW(ComputeExtended(5.0, Dividir, 0.0), EZeroDivide);
  EXPECT_THROW(ComputeExtended(-5.0, Dividir, 0.0), EZeroDivide);
  EXPECT_THROW(ComputeExtended(5.0, Dividir, -0.0), EZeroDivide);
  EXPECT_THROW(ComputeExtended(SmallestSubnormal, Dividir, 0.0), EZeroDivide);
  EXPECT_THROW(ComputeExtended(0.0, Dividir, 0.0), EInvalidOp);
  EXPECT_THROW(ComputeExtended(0.0, Dividir, -0.0), EInvalidOp);
  EXPECT_THROW(ComputeExtended(-0.0, Dividir, 0.0), EInvalidOp);
  EXPECT_TRUE(test::UnitIsClean());
}

template <class Error, class Step>
std::string MessageOf(Step step) {
  try {
    step();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(MathFaults, CarryTheirMessagesUpTheTree) {
  using enum TCalcOperation;
  EXPECT_EQ(MessageOf<EMathError>([] { ComputeExtended(1.0, Dividir, 0.0); }),
            "Floating point division by zero");
  EXPECT_EQ(MessageOf<EExternal>([] { ComputeExtended(0.0, Dividir, 0.0); }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf<Exception>([] { RoundOperand(1e400L); }), "Floating point overflow");
}

}  // namespace
}  // namespace zarn
