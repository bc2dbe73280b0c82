#include "parse_operand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "extended.h"
#include "fpu.h"
#include "fpu_state.h"
#include "raise_flags.h"

namespace zarn {
namespace {

using test::Exact;
using test::Hex;
using namespace std::string_literals;

class ParseOperandTest : public ::testing::Test {
protected:
  void SetUp() override { DecimalMark = '.'; }
  void TearDown() override { DecimalMark = '.'; }
};

struct Accepted {
  const char* why;
  std::string text;
  ExtendedBits value;  // compared bit for bit, so the sign of zero counts
};

TEST_F(ParseOperandTest, AcceptsTheNotation) {
  // clang-format off
  const Accepted cases[] = {
      // why                              text                      value
      {"lone mark is zero",               ".",                      Exact(0.0)},
      {"sign applies after scaling",      "-.",                     Exact(-0.0)},
      {"negative zero",                   "-0",                     Exact(-0.0)},
      {"empty fraction",                  "1.",                     Exact(1.0)},
      {"empty integer part",              ".5",                     Exact(0.5)},
      {"explicit plus",                   "+7",                     Exact(7.0)},
      {"empty exponent",                  "1e",                     Exact(1.0)},
      {"empty signed exponent",           "1e+",                    Exact(1.0)},
      {"capital marker",                  "1E-",                    Exact(1.0)},
      {"mark and exponent only",          ".e5",                    Exact(0.0)},
      {"spaces around",                   " 12 ",                   Exact(12.0)},
      {"a NUL ends the text",             "12\0abc"s,               Exact(12.0)},
      {"19 digits stay exact",            "9999999999999999999",    ExtendedOf(0x403E, 0x8AC7230489E7FFFF)},
      {"2^64 + 1 ties to even",           "18446744073709551617",   ExtendedOf(0x403F, 0x8000000000000000)},
      {"fraction digits count",           "0.0025000",              ExtendedOf(0x3FF6, 0xA3D70A3D70A3D70A)},
      {"exponent 500 is read whole",      "1e500",                  ExtendedOf(0x467B, 0xF9B2FF649B8695D7)},
      {"leading zeros of the exponent",   "1e0500",                 ExtendedOf(0x467B, 0xF9B2FF649B8695D7)},
      {"beyond the double range",         "1e400",                  ExtendedOf(0x452F, 0xDA763FC8CB9FF9E5)},
      {"below the extended maximum",      "1e4932",                 ExtendedOf(0x7FFE, 0xD72CB2A95C7EF6CD)},
      {"just below the maximum",          "1.1e4932",               ExtendedOf(0x7FFE, 0xECB12AED7F5875E1)},
      {"zero times a huge power",         "0e4999",                 Exact(0.0)},
      {"a normal extended number",        "1e-400",                 ExtendedOf(0x3ACE, 0x95FE7E07C91EFAFA)},
      {"a subnormal extended number",     "1e-4940",                ExtendedOf(0x0000, 0x00000663278E62)},
      {"below the subnormals",            "1e-4951",                Exact(0.0)},
      {"the smallest exponent",           "1e-4999",                Exact(0.0)},
      {"negative below the subnormals",   "-1e-4999",               Exact(-0.0)},
      {"4932 nines round up to one",      "0." + std::string(4932, '9'), Exact(1.0)},
      {"1e126: 10^30, then 10^96",        "1e126",                  ExtendedOf(0x41A1, 0xBD176620A501FC00)},
      {"10e125: 10^29, then 10^96",       "10e125",                 ExtendedOf(0x41A1, 0xBD176620A501FBFF)},
      {"0.002877, halfway between doubles", "0.002877",             ExtendedOf(0x3FF6, 0xBC8C0CE91C8EAC00)},
  };
  // clang-format on
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.why);
    ExtendedBits value = Exact(1.0);
    ASSERT_NO_THROW(value = ParseOperand(c.text)) << "text: " << c.text;
    EXPECT_EQ(Hex(value), Hex(c.value)) << "text: " << c.text;
    EXPECT_TRUE(test::UnitIsClean());
    EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  }
}

// Numbers beyond the bounds of the lean route for everyday texts: the
// largest and smallest scales, the subnormals with their one rounding, and
// mantissas of thousands of digits. The values are the x87 unit's.
TEST_F(ParseOperandTest, TakesEveryNumberOfTheExtendedRange) {
  // clang-format off
  const Accepted cases[] = {
      {"scale beyond 4900",                 "1e4900",                 ExtendedOf(0x7F94, 0xAE9204275937A4C0)},
      {"digits and scale beyond 4900",      "123456789e4892",         ExtendedOf(0x7F94, 0xD784DBE9BFA57004)},
      {"near the largest finite value",     "1.1897314953572317650e4932", ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFE)},
      {"the largest finite value",          "1.1897314953572317651e4932", ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
      {"rounded down below the largest",    "1.18973149535723176503e4932", ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFC)},
      {"smallest normal",                   "3.3621031431120935062e-4932", ExtendedOf(0x0001, 0x8000000000000000)},
      {"just above the smallest normal",    "3.3621031431120935063e-4932", ExtendedOf(0x0001, 0x8000000000000001)},
      {"largest subnormals",                "3.36210314311209350e-4932", ExtendedOf(0x0000, 0x7FFFFFFFFFFFFFEF)},
      {"a subnormal",                       "5e-4941",                ExtendedOf(0x0000, 0x000000033193C731)},
      {"a negative subnormal",              "-7.5e-4945",             ExtendedOf(0x8000, 0x00000000001F651D)},
      {"rounded once to the subnormals",    "-1.18446744073e-4932",   ExtendedOf(0x8000, 0x2D1826DD456A727D)},
      {"smallest subnormal",                "3.6451995318824746e-4951", ExtendedOf(0x0000, 0x0000000000000001)},
      {"above half the smallest: rounds up", "1.9e-4951",             ExtendedOf(0x0000, 0x0000000000000001)},
      {"below half the smallest: zero",     "1.8e-4951",              ExtendedOf(0x0000, 0x0000000000000000)},
      {"10000 leading zeros",               std::string(10000, '0') + "1", Exact(1.0)},
      {"5000 fraction zeros, then scaled",  "0." + std::string(5000, '0') + "1e4999", ExtendedOf(0x3FF8, 0xA3D70A3D70A3D70A)},
      {"scale below -5120 is a signed zero", "-0." + std::string(4950, '0') + "5e-4999", Exact(-0.0)},
      {"4932 digits",                       "1" + std::string(4931, '0'), ExtendedOf(0x7FFB, 0xAC23C22116CBF8A4)},
      {"4932 nines",                        std::string(4932, '9'),   ExtendedOf(0x7FFE, 0xD72CB2A95C7EF6CD)},
      {"4932 threes of a fraction",         "0." + std::string(4932, '3'), ExtendedOf(0x3FFD, 0xAAAAAAAAAAAAAAB5)},
      {"4932 nines scaled down",            "0." + std::string(4932, '9') + "e-100", ExtendedOf(0x3EB2, 0xDFF9772470297EBD)},
      {"4910 twos scaled down",             std::string(4910, '2') + "e-4999", ExtendedOf(0x3ED5, 0x90DB1BB7179CBE55)},
  };
  // clang-format on
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.why);
    ExtendedBits value = Exact(1.0);
    ASSERT_NO_THROW(value = ParseOperand(c.text)) << "text: " << c.text.substr(0, 40);
    EXPECT_EQ(Hex(value), Hex(c.value)) << "text: " << c.text.substr(0, 40);
    EXPECT_TRUE(test::UnitIsClean());
    EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  }
}

// Runs of digits are read eight characters at a time where eight remain: a
// run of every length up to nine ends at every place of such a word, before
// each kind of character that may follow it. The exponent undoes the
// fraction, so each text is the integer of all its digits.
TEST_F(ParseOperandTest, ReadsDigitRunsOfEveryLength) {
  const auto integerValue = [](std::uint64_t n) {
    if (n == 0) return ExtendedBits{};
    const int shift = std::countl_zero(n);
    return ExtendedBits{false, ExtendedExponentBias + 63 - shift, n << shift};
  };
  for (int integerDigits = 0; integerDigits <= 9; ++integerDigits) {
    for (int fractionDigits = 0; fractionDigits <= 9; ++fractionDigits) {
      for (const std::string& tail : {""s, "    "s, "        "s}) {
        const std::string digits = std::string("123456789").substr(0, integerDigits) +
                                   std::string("908070605").substr(0, fractionDigits);
        const std::string text = digits.substr(0, integerDigits) + "." +
                                 digits.substr(integerDigits) + "e" +
                                 std::to_string(fractionDigits) + tail;
        const std::uint64_t n = digits.empty() ? 0 : std::stoull(digits);
        EXPECT_EQ(Hex(ParseOperand(text)), Hex(integerValue(n))) << "text: '" << text << "'";
      }
    }
  }
  // What ends a run inside such a word, digits after it included.
  const Accepted ended[] = {
      {"a NUL",
       "12345\0"
       "67   "s,
       Exact(12345.0)},
      {"a space", "123456 ", Exact(123456.0)},
      {"the mark, then digits", "1234567.5      ", Exact(1234567.5)},
      {"a digit run of 12", "123456789012e0   ", Exact(123456789012.0)},
      {"2^64 - 1 in 20 digits", "18446744073709551615 ", ExtendedOf(0x403E, 0xFFFFFFFFFFFFFFFF)},
  };
  for (const Accepted& c : ended) {
    EXPECT_EQ(Hex(ParseOperand(c.text)), Hex(c.value)) << c.why;
  }
  // The characters next to the digits are no digits, nor are the bytes
  // from 0xBA on, where adding to the byte wraps round.
  for (const std::string& text : {"1234/567     "s, "1234:567     "s, "12345678/    "s,
                                  "1234\xBA"
                                  "567    "s,
                                  "1234\xFF"
                                  "567    "s}) {
    EXPECT_THROW(ParseOperand(text), EConvertError) << text;
  }
}

// Texts of up to nine characters take a short way of their own. Each must
// read as it does behind ten spaces, which the whole notation skips: at the
// lengths around that limit, with each kind of character after the
// mantissa, and with marks that the whole notation takes for something else
// (a space, a plus) or reads before the mark (a minus, a digit, an E).
TEST_F(ParseOperandTest, ShortTextsReadAsBehindSpaces) {
  const auto outcome = [](const std::string& text) -> std::string {
    try {
      return Hex(ParseOperand(text));
    } catch (const EConvertError&) {
      return "refused";
    }
  };
  // clang-format off
  const std::string texts[] = {
      "7", "-7", "3.5", "-0.25", ".5", "5.", ".", "-.", "-", "", "-0", "0.000000001",
      "123456789", "12345.678", "-1234.567", "-12345678", "1234567890", "-123456789",
      "18446744073709551616", "1e4899", "1e4900", "-1e-4940", "1e-400", "5e+3", "5E-3", "1e",
      "1e-", "1e5000", "5 ", " 5", "+5", "+.5", "5 e5", "5e5 ", "5\0"s + "3", "\0"s, "1.2.3",
      "--5", "-+5", "e5", "5x",
  };
  // clang-format on
  for (const char mark : {'.', ',', ' ', '+', '-', 'e', '5'}) {
    for (std::string text : texts) {
      std::replace(text.begin(), text.end(), '.', mark);
      DecimalMark = mark;
      const std::string behindSpaces = std::string(10, ' ') + text;
      EXPECT_EQ(outcome(text), outcome(behindSpaces))
          << "mark '" << mark << "', text '" << text << "'";
    }
  }
}

TEST_F(ParseOperandTest, RefusesWhatIsNotInTheNotation) {
  // clang-format off
  const std::string refused[] = {
      "", "   ", "+", "-", "e5", "\t12", "12\t", "- 5", "--5", "+-5", "1e 5", "1 e5", "1e+-5",
      "1 000", "1,000", "1,5", "0x10", "INF", "NAN", "12abc", "1.2.3", "1e5.5", "1e5000",
      "1e-5000", "1e50000", "\xC2\xA0"s + "1", "1\xC2\xA0", "\xFF", "abc\0def"s,
      // The characters next to the digits, after each kind of digit run.
      "1:", "1/", "1.5:", "1e5:", "1e5/", "123:         ", "1.23/        ", "1e12:        ",
  };
  // clang-format on
  for (const std::string& text : refused) {
    try {
      ParseOperand(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' is not a valid floating point value");
    }
    EXPECT_TRUE(test::UnitIsClean()) << "text: " << text;
    EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0) << "text: " << text;
  }
}

TEST_F(ParseOperandTest, RefusesNumbersThatOverflowTheExtendedFormat) {
  // clang-format off
  const std::string refused[] = {
      "1.2e4932", "1e4933", "1e4999", "-1e4999",
      // The accumulator overflows although the scaled value would be below 1.
      "0." + std::string(4933, '9'),
      std::string(4933, '9') + "e-4999",
      "0." + std::string(10000, '3') + "e-4999",
      // Past the largest finite value in the last rounding.
      "1.189731495357231766e4932",
  };
  // clang-format on
  for (const std::string& text : refused) {
    EXPECT_THROW(ParseOperand(text), EConvertError) << text.substr(0, 20);
    EXPECT_TRUE(test::UnitIsClean());
    EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  }
}

TEST_F(ParseOperandTest, QuotesTheWholeTextHoweverLong) {
  const std::string letters(5000, 'a');
  try {
    ParseOperand(letters);
    FAIL();
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + letters + "' is not a valid floating point value");
  }
}

TEST_F(ParseOperandTest, TakesMegabytesWithoutTrouble) {
  const std::string digits(1 << 20, '7');
  EXPECT_THROW(ParseOperand(digits), EConvertError);  // the accumulator overflows
  EXPECT_EQ(ParseOperand("0." + std::string(1 << 20, '0')), Exact(0.0));
  EXPECT_EQ(ParseOperand(std::string(1 << 20, ' ') + "5"), Exact(5.0));
  EXPECT_THROW(ParseOperand(std::string(1 << 20, 'x')), EConvertError);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST_F(ParseOperandTest, FollowsTheDecimalMark) {
  DecimalMark = ',';
  EXPECT_EQ(ParseOperand("1,5"), Exact(1.5));
  EXPECT_EQ(ParseOperand("-,25e1"), Exact(-2.5));
  EXPECT_THROW(ParseOperand("1.5"), EConvertError);
}

// Found by the fuzz target of ParseOperand: a NUL mark matched the end of the
// text, and the conversion read on past it.
TEST_F(ParseOperandTest, ANulMarkNeverMatchesTheEndOfTheText) {
  DecimalMark = '\0';
  const std::string behindTheEnd = "15";
  EXPECT_EQ(ParseOperand(std::string_view(behindTheEnd).substr(0, 1)), Exact(1.0));
  EXPECT_EQ(ParseOperand("1\0"s + "5"), Exact(1.0));  // a NUL ends the text
  EXPECT_THROW(ParseOperand("\0"s + "5"), EConvertError);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST_F(ParseOperandTest, RunsUnderItsOwnWordAndPutsTheCallersBack) {
  // Under the caller's word, overflow would trap on the x87 unit; the
  // conversion gives its error instead.
  LoadControlWord(CalcControlWord);
  EXPECT_THROW(ParseOperand("1e4999"), EConvertError);
  EXPECT_EQ(ReadControlWord(), CalcControlWord);

  // Another caller's word (round toward zero, single precision) changes
  // neither the result nor itself.
  LoadControlWord(0x0C3F);
  const ExtendedBits third = ParseOperand("0.333333333333333333333");
  EXPECT_EQ(ReadControlWord(), 0x0C3F);
  ResetFloatingPoint();
  EXPECT_EQ(Hex(third), Hex(ParseOperand("0.333333333333333333333")));
  EXPECT_EQ(Hex(third), "3FFDAAAAAAAAAAAAAAAA");
}

TEST_F(ParseOperandTest, ClearsFlagsThatTheCallerLeft) {
  test::RaiseFlags(UnderflowFlag | PrecisionFlag);  // masked under CalcControlWord
  ParseOperand("1");
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  test::RaiseFlags(PrecisionFlag);
  ParseOperand("0." + std::string(5000, '0') + "1e4999");  // beyond the lean route
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  test::RaiseFlags(DenormalOperandFlag);
  EXPECT_THROW(ParseOperand("1x"), EConvertError);
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
}

}  // namespace
}  // namespace zarn
