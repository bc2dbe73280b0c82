#include "fpu.h"

#include <gtest/gtest.h>

#include "build_routes.h"
#include "fpu_state.h"
#include "raise_flags.h"
#ifdef ZARN_X86_64
#include "x87_long_double.h"
#include "x87_reference.h"
#include "x87_words.h"
#endif

namespace zarn {
namespace {

TEST(ResetFloatingPoint, LoadsTheCalculatorWordAndEmptiesTheUnit) {
  LoadControlWord(0x037F);
  test::RaiseFlags(UnderflowFlag | PrecisionFlag);
  ASSERT_EQ(ReadStatusWord() & ExceptionFlags, UnderflowFlag | PrecisionFlag);

  ResetFloatingPoint();

  EXPECT_EQ(ReadControlWord(), 0x1332);
  EXPECT_EQ(ReadStatusWord() & (ExceptionFlags | StackFaultFlag | ErrorSummaryFlag), 0);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST(ResetFloatingPoint, ClearsAStackFault) {
  LoadControlWord(0x037F);
  test::RaiseFlags(StackFaultFlag | InvalidOperationFlag);
  ASSERT_FALSE(test::UnitIsClean());
  ResetFloatingPoint();
  EXPECT_TRUE(test::UnitIsClean());
}

TEST(ReadControlWord, DropsTheReservedBits) {
  LoadControlWord(0xE37F);
  EXPECT_EQ(ReadControlWord(), 0x033F);
  ResetFloatingPoint();
}

TEST(ClearExceptionFlags, LeavesTheControlWord) {
  LoadControlWord(ConversionControlWord);
  test::RaiseFlags(OverflowFlag | InvalidOperationFlag | PrecisionFlag);
  ClearExceptionFlags();
  EXPECT_EQ(ReadStatusWord() & (ExceptionFlags | StackFaultFlag | ErrorSummaryFlag), 0);
  EXPECT_EQ(ReadControlWord(), ConversionControlWord);
  ResetFloatingPoint();
}

TEST(ControlWordGuard, PutsBackTheWordAndClearsTheFlags) {
  {
    ControlWordGuard guard;
    LoadControlWord(0x037F);           // as a library that resets the unit would
    test::RaiseFlags(ZeroDivideFlag);  // masked here: only a flag
    ASSERT_EQ(ReadStatusWord() & ZeroDivideFlag, ZeroDivideFlag);
  }
  EXPECT_TRUE(test::UnitIsClean());
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
}

#ifdef ZARN_X86_64
// Which unit the build chose: the x87 unit's own control word follows
// LoadControlWord only when the x87 unit is the one in use.
TEST(FloatingPointUnit, IsTheOneTheBuildChose) {
  x87::Initialize();
  x87::LoadControlWord(CalcControlWord);
  LoadControlWord(0x0C3F);
#ifdef ZARN_X87_UNIT
  EXPECT_EQ(x87::ReadControlWord() & ControlWordFields, 0x0C3F);
#else
  EXPECT_EQ(x87::ReadControlWord() & ControlWordFields, CalcControlWord);
#endif
  x87::Initialize();
  x87::LoadControlWord(CalcControlWord);
  ResetFloatingPoint();
}

// The rounding helpers of the checks that compare with the x87 unit.
TEST(X87RoundToInteger, RoundsHalfToEven) {
  EXPECT_EQ(reference::RoundToInteger(2.5L), 2.0L);
  EXPECT_EQ(reference::RoundToInteger(3.5L), 4.0L);
  EXPECT_EQ(reference::RoundToInteger(-0.5L), -0.0L);
  EXPECT_EQ(reference::ToInt64(reference::RoundToInteger(999999999999999999.5L)),
            1000000000000000000);
}
#endif

#ifdef ZARN_X87_UNIT
// The compiler may hold a value in the register stack across the reset, as
// it did with the fuzz target of FormatResult: fninit empties the stack, and
// storing the lost value was an invalid operation under CalcControlWord.
volatile long double heldValue = 2.5L;

[[gnu::noinline]] void CopyAcrossReset(long double& to) {
  const long double value = heldValue;
  ResetFloatingPoint();
  to = value;
}

TEST(ResetFloatingPoint, KeepsAValueHeldAcrossIt) {
  long double to = 0.0L;
  CopyAcrossReset(to);
  const std::uint16_t status = ReadStatusWord();
  ClearExceptionFlags();  // a lost value is then a failed case, not a trap
  EXPECT_EQ(status & (InvalidOperationFlag | StackFaultFlag), 0);
  EXPECT_EQ(to, 2.5L);
  EXPECT_TRUE(test::UnitIsClean());
}
#endif

}  // namespace
}  // namespace zarn
