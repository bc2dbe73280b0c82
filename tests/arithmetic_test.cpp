/*
 * Checks, down to single bits, how 80-bit extended operands are rounded to doubles and what
 * arithmetic on the rounded values gives. Inputs are built from a sign-and-exponent word and a
 * 64-bit significand, and many results are compared as hex digits, where a difference in the last
 * bit shows. RoundOperand is pinned down first with literal values; later tests use it and
 * ComputeExtended as the yardstick for ComputeOnRoundedOperands and CheckOperandRange. Many tests
 * also look at the floating point unit afterwards, since state left there could reach the next
 * calculation.
 */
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

using test::Exact;
using test::Hex;

constexpr double LargestDouble = std::numeric_limits<double>::max();
// 2^-1074, the spacing of doubles next to zero; half of it, 2^-1075, is the tie between zero and
// the first subnormal.
constexpr double SmallestSubnormal = std::numeric_limits<double>::denorm_min();

// A normal double keeps 53 of the 64 significand bits, so the low 11 decide: 0x400 is exactly
// half, and a tie goes to the neighbour whose last kept bit is 0. An ending of FBFF is one below
// half and rounds down. Subnormals have a fixed unit of 2^-1074 instead: exponent 0x3BCD with
// significand 0xC000000000000000 is 1.5 units, a tie between 1 and 2 that goes to 2.
TEST(RoundOperand, RoundsToNearestDoubleTiesToEven) {
  struct Case {
    const char* why;
    ExtendedBits value;
    double expected;
  };
  // clang-format off
  const Case cases[] = {
      {"2^53 + 1 ties down to even",          ExtendedOf(0x4034, 0x8000000000000400),      9007199254740992.0},
      {"2^53 + 3 ties up to even",            ExtendedOf(0x4034, 0x8000000000000C00),      9007199254740996.0},
      {"rounding up carries to 2",            ExtendedOf(0x3FFF, 0xFFFFFFFFFFFFFC00),                  2.0},
      {"below the halfway point to 2^1024",   ExtendedOf(0x43FE, 0xFFFFFFFFFFFFFBFF), LargestDouble},
      {"subnormal keeps fewer bits",          ExtendedOf(0x3BCD, 0xC000000000000000),             2 * SmallestSubnormal},
      {"half the smallest ties to zero",      ExtendedOf(0x3BCC, 0x8000000000000000),               0.0},
      {"just above half rounds up",           ExtendedOf(0x3BCC, 0x8000000000000001), SmallestSubnormal},
      {"far below the range is zero",         ExtendedOf(0x3ACE, 0x95FE7E07C91EFAFA),                  0.0},
      {"negative zero keeps its sign",        ExtendedOf(0xBACE, 0x95FE7E07C91EFAFA),                 -0.0},
  };
  // clang-format on
  for (const Case& c : cases) {
    const double rounded = RoundOperand(c.value);
    EXPECT_EQ(rounded, c.expected) << c.why;
    // Needed beside the value check because -0.0 == 0.0 holds, so a lost sign would pass it.
    EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected)) << c.why;
    EXPECT_TRUE(test::UnitIsClean()) << c.why;
  }
}

// The border itself faults: the tie between the largest double and 2^1024 goes to 2^1024, which a
// double cannot hold. One significand step lower still rounds down, as the test above shows.
TEST(RoundOperand, OverflowsFromHalfwayToTwoToThe1024) {
  const ExtendedBits tooLarge[] = {ExtendedOf(0x43FE, 0xFFFFFFFFFFFFFC00),  // 2^1024 - 2^970
                                   ExtendedOf(0xC3FE, 0xFFFFFFFFFFFFFC00),
                                   ExtendedOf(0x452F, 0xDA763FC8CB9FF9E6),  // 1E400
                                   ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF)};
  for (const ExtendedBits value : tooLarge) {
    EXPECT_THROW(RoundOperand(value), EOverflow) << Hex(value);
    EXPECT_TRUE(test::UnitIsClean());
  }
}

// Nonzero results of two finite doubles lie between 2^-2148 and 2^2098, well inside the extended
// exponent range. The exponent word is 16383 plus the power of two: 16383 - 2148 = 14235 = 0x379B.
TEST(ComputeExtended, KeepsResultsBeyondTheDoubleRange) {
  using enum TCalcOperation;
  EXPECT_EQ(Hex(ComputeExtended(1e308, Multiplicar, 10.0)), "4401B201833B35D64000");
  EXPECT_EQ(Hex(ComputeExtended(LargestDouble, Somar, LargestDouble)), "43FFFFFFFFFFFFFFF800");
  // Only the sign and exponent are compared, as 1e-200 is inexact as a double and its error
  // reaches the low digits of the product.
  EXPECT_EQ(Hex(ComputeExtended(1e-200, Multiplicar, 1e-200)).substr(0, 4), "3ACE");  // 1E-400
  EXPECT_EQ(Hex(ComputeExtended(SmallestSubnormal, Multiplicar, SmallestSubnormal)),
            "379B8000000000000000");  // 2^-2148
  EXPECT_EQ(Hex(ComputeExtended(LargestDouble, Dividir, SmallestSubnormal)),
            "4830FFFFFFFFFFFFF800");  // the largest double × 2^1074
  EXPECT_TRUE(test::UnitIsClean());
}

// An intermediate rounding to double would show here: 1/3 would end in A800 instead of AAAB, and 1
// + 2^-63 would collapse to 1.
TEST(ComputeExtended, RoundsOnceToSixtyFourBits) {
  EXPECT_EQ(Hex(ComputeExtended(1.0, TCalcOperation::Dividir, 3.0)), "3FFDAAAAAAAAAAAAAAAB");
  EXPECT_EQ(Hex(ComputeExtended(1.0, TCalcOperation::Somar, 0x1p-63)), "3FFF8000000000000001");
  EXPECT_EQ(ComputeExtended(1.0, TCalcOperation::Somar, 0x1p-64), Exact(1.0));  // tie to even
  // The largest significands 10 places apart sum to 64 bits, 11 apart to 65,
  // a tie that goes to even.
  const double largest = 0x1.fffffffffffffp0;
  EXPECT_EQ(Hex(ComputeExtended(largest, TCalcOperation::Somar, 0x1.fffffffffffffp-10)),
            "4000801FFFFFFFFFFBFF");
  EXPECT_EQ(Hex(ComputeExtended(largest, TCalcOperation::Somar, 0x1.fffffffffffffp-11)),
            "4000800FFFFFFFFFFC00");
  // Nothing carries here, so the leading bit stays at 2^0 and the difference is exact. Its lowest
  // bit, 2^-62, sits one place above the last, hence the final digit 2.
  EXPECT_EQ(Hex(ComputeExtended(largest, TCalcOperation::Subtrair, 0x1.fffffffffffffp-10)),
            "3FFFFFBFFFFFFFFFF802");
}

// Equal values cancel to +0, while a sum of two negative zeros stays -0, and -0 - 0 counts as such
// a sum. Products and quotients are negative when exactly one operand is.
TEST(ComputeExtended, SignsOfZeroFollowRoundingToNearest) {
  using enum TCalcOperation;
  struct Case {
    double first;
    TCalcOperation operation;
    double second;
    bool negative;
  };
  // clang-format off
  const Case cases[] = {
      {5.0, Subtrair, 5.0, false},    {5.0, Somar, -5.0, false},    {-0.0, Somar, -0.0, true},
      {-0.0, Subtrair, 0.0, true},    {0.0, Multiplicar, -5.0, true}, {-0.0, Multiplicar, -5.0, false},
      {0.0, Dividir, -5.0, true},     {-0.0, Dividir, 5.0, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ExtendedBits result = ComputeExtended(c.first, c.operation, c.second);
    EXPECT_EQ(result, Exact(c.negative ? -0.0 : 0.0)) << c.first << " op " << c.second;
  }
}

// A zero dividend makes the operation invalid, which takes precedence over the zero divisor. Any
// nonzero dividend, even the smallest subnormal, is a division by zero.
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

// What a calculation makes of two extended operands, as hex digits or the
// error's class.
template <class Compute>
std::string OutcomeOf(Compute compute) {
  // Two classes are enough because finite doubles cannot overflow the extended range; an EOverflow
  // would escape and fail the test.
  try {
    return Hex(compute());
  } catch (const EZeroDivide&) {
    return "EZeroDivide";
  } catch (const EInvalidOp&) {
    return "EInvalidOp";
  }
}

// Runs 15 × 15 operand pairs through four operations, 900 comparisons. The combined route has to
// behave as if each operand had become a double first: 1 + 2^-53 must act as exactly 1, although
// its extra bit would fit the extended result.
TEST(ComputeOnRoundedOperands, EqualsRoundOperandThenComputeExtended) {
  // Values whose rounding to a double is a corner of its own.
  // clang-format off
  const ExtendedBits values[] = {
      ExtendedOf(0x3FFF, 0xFFFFFFFFFFFFFC00),  // carries up to 2
      ExtendedOf(0xBFFF, 0xFFFFFFFFFFFFFBFF),  // just below that carry: -(2 - 2^-52)
      ExtendedOf(0x43FE, 0xFFFFFFFFFFFFFBFF),  // the largest double
      ExtendedOf(0x4034, 0x8000000000000C00),  // 2^53 + 3, a tie that rounds up
      ExtendedOf(0x3FFF, 0x8000000000000400),  // 1 + 2^-53, a tie that rounds down
      ExtendedOf(0x3C00, 0xFFFFFFFFFFFFF800),  // a subnormal that carries up to 2^-1022
      ExtendedOf(0x3C00, 0xFFFFFFFFFFFFF7FF),  // the largest subnormal
      ExtendedOf(0xBBCD, 0xC000000000000000),  // -2 × 2^-1074
      ExtendedOf(0x3BCC, 0x8000000000000001),  // just above half of 2^-1074
      ExtendedOf(0x3BCC, 0x8000000000000000),  // half of 2^-1074: a zero
      ExtendedOf(0x8000, 0x0000000000000001),  // an extended subnormal: -0
      ExtendedOf(0x0000, 0x0000000000000000),  // +0
      ExtendedOf(0x8000, 0x0000000000000000),  // -0
      ExtendedOf(0x4002, 0xA000000000000000),  // 10
      ExtendedOf(0xBFFD, 0xAAAAAAAAAAAAAAAB),  // -1/3
  };
  // clang-format on
  using enum TCalcOperation;
  for (const ExtendedBits first : values) {
    for (const ExtendedBits second : values) {
      // This runs outside OutcomeOf, so a value that overflows a double cannot join the table: its
      // exception would end the test here.
      const double a = RoundOperand(first);
      const double b = RoundOperand(second);
      for (const TCalcOperation operation : {Somar, Subtrair, Multiplicar, Dividir}) {
        // The lambdas delay both calls until they are inside OutcomeOf's try, so faults are
        // compared by class name just as results are by digits.
        EXPECT_EQ(OutcomeOf([&] { return ComputeOnRoundedOperands(first, operation, second); }),
                  OutcomeOf([&] { return ComputeExtended(a, operation, b); }))
            << Hex(first) << " " << OperationSign(operation) << " " << Hex(second);
      }
    }
  }
  EXPECT_TRUE(test::UnitIsClean());
}

// The expectation comes from RoundOperand itself, so this shows agreement between the two; where
// the border lies is fixed by the RoundOperand tests above.
TEST(CheckOperandRange, FaultsExactlyWhereRoundOperandDoes) {
  // clang-format off
  const ExtendedBits values[] = {
      ExtendedOf(0x43FE, 0xFFFFFFFFFFFFFBFF), ExtendedOf(0xC3FE, 0xFFFFFFFFFFFFFBFF),
      ExtendedOf(0x43FE, 0xFFFFFFFFFFFFFC00), ExtendedOf(0xC3FE, 0xFFFFFFFFFFFFFC00),
      ExtendedOf(0x43FF, 0x8000000000000000), ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF),
      ExtendedOf(0x3FFF, 0x8000000000000000), ExtendedOf(0x0000, 0x0000000000000000),
  };
  // clang-format on
  for (const ExtendedBits value : values) {
    bool roundFaults = false;
    try {
      RoundOperand(value);
    } catch (const EOverflow&) {
      roundFaults = true;
    }
    if (roundFaults) {
      EXPECT_THROW(CheckOperandRange(value), EOverflow) << Hex(value);
    } else {
      EXPECT_NO_THROW(CheckOperandRange(value)) << Hex(value);
    }
    EXPECT_TRUE(test::UnitIsClean()) << Hex(value);
  }
}

// The caller names Error, which may be a base of the class thrown. An exception outside it passes
// through and fails the test.
template <class Error, class Step>
std::string MessageOf(Step step) {
  try {
    step();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

// Each fault is caught here through a base of the class that the tests above expect, so a change
// to the error hierarchy shows up as well as a changed message.
TEST(MathFaults, CarryTheirMessagesUpTheTree) {
  using enum TCalcOperation;
  EXPECT_EQ(MessageOf<EMathError>([] { ComputeExtended(1.0, Dividir, 0.0); }),
            "Floating point division by zero");
  EXPECT_EQ(MessageOf<EExternal>([] { ComputeExtended(0.0, Dividir, 0.0); }),
            "Invalid floating point operation");
  EXPECT_EQ(MessageOf<Exception>([] { RoundOperand(ExtendedOf(0x452F, 0xDA763FC8CB9FF9E6)); }),
            "Floating point overflow");
}

}  // namespace
}  // namespace zarn
