/*
 * Checks the text FormatResult gives for extended values: fifteen rounded digits in plain or
 * exponent notation, the special values, and the decimal mark in force. The tests hand their cases
 * to ExpectText, which tries the returning form and the form that writes into an existing string,
 * then checks the floating-point unit. DecimalMark is a global the formatting reads, so the
 * fixture sets it around each test.
 */
#include "format_result.h"

#include <gtest/gtest.h>

#include <string>

#include "decimal_mark.h"
#include "extended.h"
#include "fpu_state.h"

namespace zarn {
namespace {

using test::Exact;

class FormatResultTest : public ::testing::Test {
protected:
  // Set before as well as after, so a mark left by another test cannot change the expected texts.
  void SetUp() override { DecimalMark = '.'; }
  void TearDown() override { DecimalMark = '.'; }
};

struct Case {
  // Printed on failure, since the rows of a table share the same source line.
  const char* why;
  // Given as bits where a double cannot hold the value, such as the largest finite one, or where
  // the encoding itself is the point, as with a pseudo-infinity.
  ExtendedBits value;
  const char* text;
};

// The text in a new string and written into strings that hold another: one
// within the string itself, one with room for the longest text (written in
// place), both shorter and longer than the text.
void ExpectText(const Case& c) {
  EXPECT_EQ(FormatResult(c.value), c.text) << c.why;
  std::string inside = "x";
  // Forty characters leave room for the longest expected text, which has 23; assigning "12" then
  // shortens the string while its storage stays. For "2.5" the string must grow from two
  // characters to three.
  std::string roomyShort(40, '#');
  roomyShort = "12";
  // Keeps its full length of 40, so a write that failed to shorten the string would leave '#'
  // characters after the text.
  std::string roomyLong(40, '#');
  for (std::string* text : {&inside, &roomyShort, &roomyLong}) {
    FormatResult(c.value, *text);
    EXPECT_EQ(*text, c.text) << c.why;
  }
  // Looked at after all four conversions of the value.
  EXPECT_TRUE(test::UnitIsClean()) << c.why;
}

// Rounding goes through an 18-digit integer before the cut to fifteen digits. With significand
// 0x800000000000B400 the value is about 1.000000000000004996: the first rounding gives ...500,
// which the second carries to 1.00000000000001, though a single rounding would give 1. The
// notation is chosen after the cut: 999999999999999.5 becomes 10^15, one digit too long for plain
// notation, and is written 1E15.
TEST_F(FormatResultTest, WritesFifteenDigitsInTheRightLayout) {
  // clang-format off
  const Case cases[] = {
      // why                                  value                                   text
      {"plain",                               Exact(2.5),                             "2.5"},
      {"negative below one",                  Exact(-0.5),                            "-0.5"},
      {"integer",                             Exact(100.0),                           "100"},
      {"ten to the 14",                       Exact(1e14),                            "100000000000000"},
      {"largest plain integer",               Exact(999999999999999.0),               "999999999999999"},
      {"16th digit 3 cuts down",              ExtendedOf(0x4030, 0xE35FA9319FFFD800),   "999999999999999"},
      {"the cut carries to 1E15",             ExtendedOf(0x4030, 0xE35FA9319FFFE000),   "1E15"},
      {"ten to the 15",                       Exact(1e15),                            "1E15"},
      {"half away from zero, not to even",    ExtendedOf(0x4030, 0xE35FA931A0014000),   "1.00000000000001E15"},
      {"half away from zero again",           ExtendedOf(0x4030, 0xE35FA931A0064000),   "1.00000000000003E15"},
      {"negative half away from zero",        ExtendedOf(0xC030, 0xE35FA931A0014000),   "-1.00000000000001E15"},
      {"exponent notation",                   ExtendedOf(0x4042, 0x821AB0D441498000),   "1.5E20"},
      {"intermediate ...500 carries",         ExtendedOf(0x3FFF, 0x800000000000B400),   "1.00000000000001"},
      {"intermediate ...499 does not",        ExtendedOf(0x3FFF, 0x800000000000B3EE),   "1"},
      {"lower end of plain notation",         ExtendedOf(0x3FF1, 0xD1B71758E219652C),   "0.0001"},
      {"just below it, lifted by the cut",    ExtendedOf(0x3FF1, 0xD1B71758E2196000),   "0.0001"},
      {"one thousandth of a third",           ExtendedOf(0x3FF3, 0xAEC33E1F67152AAB),   "0.000333333333333333"},
      {"first exponent notation below",       ExtendedOf(0x3FEE, 0xA7C5AC471B478423),   "1E-5"},
      {"smallest normal",                     ExtendedOf(0x0001, 0x8000000000000000),   "3.36210314311209E-4932"},
      {"largest finite",                      ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF),   "1.18973149535723E4932"},
      {"the longest text",                    ExtendedOf(0x8C17, 0xC0E391AB744C8EB6),   "-1.23456789012345E-4000"},
      // A string that holds its text within itself takes a text below one or
      // a plain one of up to 15 characters in one block.
      {"15 characters with the sign",         Exact(-12345678901234.0),               "-12345678901234"},
      {"16 characters with the sign",         Exact(-123456789012345.0),              "-123456789012345"},
      {"16 characters below one",             ExtendedOf(0x3FF2, 0x81742DF0B5CB4008),   "0.00012345678901"},
      {"short and below one, negative",       ExtendedOf(0xBFF5, 0x83126E978D4FDF3B),   "-0.001"},
  };
  // clang-format on
  for (const Case& c : cases) ExpectText(c);
}

// In these rows a biased exponent of 0 gives "0" without a sign, even where the significand is not
// zero. With the largest exponent, a clear top bit gives infinity whatever lies below it, while a
// set top bit gives infinity only if the other bits are zero, and NAN otherwise. Infinity keeps
// its sign; NAN drops it.
TEST_F(FormatResultTest, TellsSpecialValuesByTheirBits) {
  // clang-format off
  const Case cases[] = {
      {"positive zero",                       Exact(0.0),                             "0"},
      {"negative zero",                       Exact(-0.0),                            "0"},
      {"extended subnormal",                  ExtendedOf(0x0000, 0x0000000000000001),   "0"},
      {"negative pseudo-denormal",            ExtendedOf(0x8000, 0x8000000000000000),   "0"},
      {"positive infinity",                   ExtendedOf(0x7FFF, 0x8000000000000000),   "INF"},
      {"negative infinity",                   ExtendedOf(0xFFFF, 0x8000000000000000),   "-INF"},
      {"pseudo-infinity",                     ExtendedOf(0xFFFF, 0x0000000000000000),   "-INF"},
      {"pseudo-NaN counts as infinity",       ExtendedOf(0x7FFF, 0x4000000000000000),   "INF"},
      {"quiet NaN",                           ExtendedOf(0x7FFF, 0xC000000000000000),   "NAN"},
      {"negative signalling NaN",             ExtendedOf(0xFFFF, 0x8000000000000001),   "NAN"},
      {"unnormal, which the unit refuses",    ExtendedOf(0x4000, 0x4000000000000000),   "NAN"},
  };
  // clang-format on
  for (const Case& c : cases) ExpectText(c);
}

TEST_F(FormatResultTest, WritesTheDecimalMark) {
  DecimalMark = ',';
  // The three calls cover the layouts that contain a mark: plain, with an exponent, and below one,
  // where it follows the leading zero.
  ExpectText({"plain", Exact(2.5), "2,5"});
  ExpectText({"exponent notation", ExtendedOf(0xC030, 0xE35FA931A0014000), "-1,00000000000001E15"});
  ExpectText({"below one", ExtendedOf(0x3FF1, 0xD1B71758E219652C), "0,0001"});
}

}  // namespace
}  // namespace zarn
