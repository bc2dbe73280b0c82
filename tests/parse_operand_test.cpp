#include "parse_operand.h"

#include <gtest/gtest.h>

#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "extended.h"
#include "fpu.h"
#include "fpu_state.h"

namespace zarn {
namespace {

using test::Extended;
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
  long double value;  // compared bit for bit, so the sign of zero counts
};

TEST_F(ParseOperandTest, AcceptsTheNotation) {
  const Accepted cases[] = {
      // why                              text                      value
      {"lone mark is zero",               ".",                      0.0L},
      {"sign applies after scaling",      "-.",                     -0.0L},
      {"negative zero",                   "-0",                     -0.0L},
      {"empty fraction",                  "1.",                     1.0L},
      {"empty integer part",              ".5",                     0.5L},
      {"explicit plus",                   "+7",                     7.0L},
      {"empty exponent",                  "1e",                     1.0L},
      {"empty signed exponent",           "1e+",                    1.0L},
      {"capital marker",                  "1E-",                    1.0L},
      {"mark and exponent only",          ".e5",                    0.0L},
      {"spaces around",                   " 12 ",                   12.0L},
      {"a NUL ends the text",             "12\0abc"s,               12.0L},
      {"19 digits stay exact",            "9999999999999999999",    9999999999999999999.0L},
      {"2^64 + 1 ties to even",           "18446744073709551617",   18446744073709551616.0L},
      {"fraction digits count",           "0.0025000",              Extended(0x3FF6, 0xA3D70A3D70A3D70A)},
      {"exponent 500 is read whole",      "1e500",                  Extended(0x467B, 0xF9B2FF649B8695D7)},
      {"leading zeros of the exponent",   "1e0500",                 Extended(0x467B, 0xF9B2FF649B8695D7)},
      {"beyond the double range",         "1e400",                  Extended(0x452F, 0xDA763FC8CB9FF9E5)},
      {"below the extended maximum",      "1e4932",                 Extended(0x7FFE, 0xD72CB2A95C7EF6CD)},
      {"just below the maximum",          "1.1e4932",               Extended(0x7FFE, 0xECB12AED7F5875E1)},
      {"zero times a huge power",         "0e4999",                 0.0L},
      {"a normal extended number",        "1e-400",                 Extended(0x3ACE, 0x95FE7E07C91EFAFA)},
      {"a subnormal extended number",     "1e-4940",                Extended(0x0000, 0x00000663278E62)},
      {"below the subnormals",            "1e-4951",                0.0L},
      {"the smallest exponent",           "1e-4999",                0.0L},
      {"negative below the subnormals",   "-1e-4999",               -0.0L},
      {"4932 nines round up to one",      "0." + std::string(4932, '9'), 1.0L},
      {"1e126: 10^30, then 10^96",        "1e126",                  Extended(0x41A1, 0xBD176620A501FC00)},
      {"10e125: 10^29, then 10^96",       "10e125",                 Extended(0x41A1, 0xBD176620A501FBFF)},
      {"0.002877, halfway between doubles", "0.002877",             Extended(0x3FF6, 0xBC8C0CE91C8EAC00)},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.why);
    long double value = 1.0L;
    ASSERT_NO_THROW(value = ParseOperand(c.text)) << "text: " << c.text;
    EXPECT_EQ(Hex(value), Hex(c.value)) << "text: " << c.text;
    EXPECT_TRUE(test::UnitIsClean());
    EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
  }
}

TEST_F(ParseOperandTest, RefusesWhatIsNotInTheNotation) {
  const std::string refused[] = {
      "", "   ", "+", "-", "e5", "\t12", "12\t", "- 5", "--5", "+-5", "1e 5", "1 e5", "1e+-5",
      "1 000", "1,000", "1,5", "0x10", "INF", "NAN", "12abc", "1.2.3", "1e5.5", "1e5000",
      "1e-5000", "1e50000", "\xC2\xA0" "1", "1\xC2\xA0", "\xFF", "abc\0def"s,
  };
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
  const std::string refused[] = {
      "1.2e4932", "1e4933", "1e4999", "-1e4999",
      // The accumulator overflows although the scaled value would be below 1.
      "0." + std::string(4933, '9'),
      std::string(4933, '9') + "e-4999",
  };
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
  EXPECT_EQ(ParseOperand("0." + std::string(1 << 20, '0')), 0.0L);
  EXPECT_EQ(ParseOperand(std::string(1 << 20, ' ') + "5"), 5.0L);
  EXPECT_THROW(ParseOperand(std::string(1 << 20, 'x')), EConvertError);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST_F(ParseOperandTest, FollowsTheDecimalMark) {
  DecimalMark = ',';
  EXPECT_EQ(ParseOperand("1,5"), 1.5L);
  EXPECT_EQ(ParseOperand("-,25e1"), -2.5L);
  EXPECT_THROW(ParseOperand("1.5"), EConvertError);
}

// Found by the fuzz target of ParseOperand: a NUL mark matched the end of the
// text, and the conversion read on past it.
TEST_F(ParseOperandTest, ANulMarkNeverMatchesTheEndOfTheText) {
  DecimalMark = '\0';
  const std::string behindTheEnd = "15";
  EXPECT_EQ(ParseOperand(std::string_view(behindTheEnd).substr(0, 1)), 1.0L);
  EXPECT_EQ(ParseOperand("1\0" "5"s), 1.0L);  // a NUL ends the text
  EXPECT_THROW(ParseOperand("\0" "5"s), EConvertError);
  EXPECT_TRUE(test::UnitIsClean());
}

TEST_F(ParseOperandTest, RunsUnderItsOwnWordAndPutsTheCallersBack) {
  // Under the caller's word, overflow would trap; the conversion masks it.
  LoadControlWord(CalcControlWord);
  EXPECT_THROW(ParseOperand("1e4999"), EConvertError);
  EXPECT_EQ(ReadControlWord(), CalcControlWord);

  // Another caller's word (round toward zero, single precision) changes
  // neither the result nor itself.
  LoadControlWord(0x0C3F);
  const long double third = ParseOperand("0.333333333333333333333");
  EXPECT_EQ(ReadControlWord(), 0x0C3F);
  ResetFloatingPoint();
  EXPECT_EQ(Hex(third), Hex(ParseOperand("0.333333333333333333333")));
  EXPECT_EQ(Hex(third), "3FFDAAAAAAAAAAAAAAAA");
}

TEST_F(ParseOperandTest, ClearsFlagsThatTheCallerLeft) {
  volatile long double tiny = 1e-4000L;
  volatile long double product = tiny * tiny;  // underflow and precision, masked
  (void)product;
  ParseOperand("1");
  EXPECT_EQ(ReadStatusWord() & ExceptionFlags, 0);
}

}  // namespace
}  // namespace zarn
