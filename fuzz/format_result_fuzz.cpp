// FormatResult on arbitrary 80-bit patterns: unnormals, pseudo-denormals,
// pseudo-infinities, NaNs of every kind, as well as ordinary numbers.
//
// Input: bytes 0 to 9 are the pattern, little-endian as the x87 stores it
// (significand first, then sign and exponent); byte 10, when present, is
// DecimalMark. Missing pattern bytes count as zero.
//
// Properties: no fault, the unit is left clean, 1 to 23 characters, the mark
// appears only as the separator; zeros, infinities and NaNs by their bits;
// for a finite normal value exactly the text of the plain steps on the unit
// (x87_reference.h), and a well-formed text of at most 15 significant digits
// that ParseOperand reads back within half a unit of its last digit; the
// software unit writes what the x87 unit writes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "decimal_mark.h"
#include "errors.h"
#include "format_result.h"
#include "fpu.h"
#include "outcome.h"
#include "parse_operand.h"
#include "software_unit_twin.h"
#include "unit_check.h"
#include "x87_long_double.h"
#include "x87_reference.h"

namespace zarn::fuzz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits and exponent that a finite nonzero result text shows, read by
// its layout: the value is 0.digits × 10^exponent.
struct Shown {
  std::string digits;
  long exponent;
};

// Checks the layout of a finite nonzero text written with "." and reads it.
// The layout is written out again here on purpose, apart from
// format_result.cpp and x87_reference.h, as an independent reference.
Shown ReadLayout(std::string_view text) {
  const std::string_view whole = text;
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  Shown shown{{}, 0};
  const std::size_t e = text.find('E');
  std::string_view mantissa = text.substr(0, e);
  if (e != std::string_view::npos) {
    // d[.ddd]E[-]k: one digit before the mark, k without leading zeros.
    std::string_view exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (negative) exponent.remove_prefix(1);
    if (exponent.empty() || exponent.size() > 4 || (exponent[0] == '0' && exponent.size() > 1) ||
        !std::all_of(exponent.begin(), exponent.end(), IsDigit)) {
      Fail("a malformed exponent", whole);
    }
    long k = 0;
    for (char c : exponent) k = k * 10 + (c - '0');
    shown.exponent = (negative ? -k : k) + 1;
    if (shown.exponent >= -3 && shown.exponent <= 15)
      Fail("exponent notation in the plain range", whole);
    if (mantissa.size() == 2 || (mantissa.size() > 2 && mantissa[1] != '.')) {
      Fail("not one digit before the mark", whole);
    }
    shown.digits = std::string(mantissa.substr(0, 1)) +
                   std::string(mantissa.substr(std::min<std::size_t>(2, mantissa.size())));
  } else if (mantissa.starts_with("0.")) {
    // 0.[000]ddd: at most three zeros after the mark.
    std::string_view fraction = mantissa.substr(2);
    const std::size_t zeros = fraction.find_first_not_of('0');
    if (zeros == std::string_view::npos || zeros > 3) Fail("too many leading zeros", whole);
    shown.exponent = -static_cast<long>(zeros);
    shown.digits = std::string(fraction.substr(zeros));
  } else {
    // ddd[.ddd] with no leading zero and at most 15 integer digits.
    const std::size_t mark = mantissa.find('.');
    const std::string_view integer = mantissa.substr(0, mark);
    if (integer.empty() || integer[0] == '0') Fail("a leading zero", whole);
    shown.exponent = static_cast<long>(integer.size());
    if (shown.exponent > 15) Fail("plain notation beyond 10^15", whole);
    shown.digits = std::string(integer);
    if (mark != std::string_view::npos) {
      if (mark + 1 == mantissa.size()) Fail("a mark with nothing behind it", whole);
      shown.digits += std::string(mantissa.substr(mark + 1));
    }
    const std::size_t last = shown.digits.find_last_not_of('0');
    if (mark == std::string_view::npos) shown.digits.resize(last + 1);
  }
  if (shown.digits.empty() || shown.digits[0] == '0' ||
      !std::all_of(shown.digits.begin(), shown.digits.end(), IsDigit)) {
    Fail("malformed digits", whole);
  }
  if (shown.digits.back() == '0') Fail("a trailing zero", whole);
  if (shown.digits.size() > 15) Fail("more than 15 significant digits", whole);
  return shown;
}

std::string Format(long double value, char mark, const char* where) {
  DecimalMark = mark;
  ResetFloatingPoint();
  std::string text = FormatResult(x87::BitsOf(value));
  ExpectCleanUnit(where);
  if (text.empty() || text.size() > 23) Fail("not 1 to 23 characters", text);
  return text;
}

// The pattern's bytes copied as they are: loading them through the x87 unit
// never faults, but no arithmetic may touch a pattern before it is classified.
long double FromBytes(const unsigned char* tenBytes) {
  long double value = 0.0L;
  std::memcpy(&value, tenBytes, 10);
  return value;
}

void Check(const unsigned char* pattern, char mark) {
  const long double value = FromBytes(pattern);
  const ExtendedBits bits = x87::BitsOf(value);
  const std::string text = Format(value, '.', "FormatResult faulted or left the unit unclean");
  const std::uint16_t signAndExponent = SignAndExponentOf(bits);
  if (FormatOutcome(signAndExponent, bits.significand, mark) !=
      zarn_software_twin::FormatOutcome(signAndExponent, bits.significand, mark)) {
    Fail("the software unit differs from the x87 unit", text);
  }

  // The mark is written only where "." is.
  std::string marked = Format(value, mark, "FormatResult faulted with another mark");
  if (marked.size() != text.size()) Fail("the mark changed the length", marked);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' ? marked[i] != mark : marked[i] != text[i])
      Fail("the mark is misplaced", marked);
  }

  const int b = bits.biasedExponent;
  const bool integerBit = (bits.significand >> 63) != 0;
  const std::uint64_t fraction = bits.significand & ~(std::uint64_t{1} << 63);
  if (b == 0) {
    if (text != "0") Fail("a biased exponent of 0 is not \"0\"", text);
    return;
  }
  if (b == ExtendedMaxBiasedExponent) {
    const bool infinity = !integerBit || fraction == 0;
    const char* expected = !infinity ? "NAN" : bits.negative ? "-INF" : "INF";
    if (text != expected) Fail("an infinity or NaN misread", text);
    return;
  }
  if (!integerBit) return;  // an unnormal: any short text will do
  if (marked != reference::Format(value, mark))
    Fail("the text is not the plain procedure's", marked);
  ExpectCleanUnit("the plain procedure left the unit unclean");

  if ((text[0] == '-') != bits.negative) Fail("the sign is not the value's", text);
  const Shown shown = ReadLayout(text);

  // Back through ParseOperand: within half a unit of the 15th digit, plus the
  // error of the 18-digit intermediate that the cut works on. That is at worst
  // half a unit of the 17th digit: when the first estimate of the exponent is
  // one too high, the scaled value is rounded to an integer before it is
  // multiplied by ten (9.73262376541743496E-4856 shows as ...744E-4856).
  DecimalMark = '.';
  long double parsed = 0.0L;
  try {
    parsed = x87::ToLongDouble(ParseOperand(text));
  } catch (const Exception&) {
    Fail("ParseOperand refused the text", text);
  }
  ExpectCleanUnit("ParseOperand left the unit unclean");
  std::string digits15 = shown.digits;
  digits15.resize(15, '0');
  long double unitsOfLastDigit = 0.0L;  // the digits as a 15-digit integer, exact
  for (char c : digits15) unitsOfLastDigit = unitsOfLastDigit * 10.0L + (c - '0');
  const long double ratio = value / parsed;
  const long double tolerance = 0.506L / unitsOfLastDigit + 0x1p-60L;
  if (!(ratio - 1.0L <= tolerance && 1.0L - ratio <= tolerance)) {
    Fail("the text is further from the value than the 15-digit rounding", text);
  }
  ExpectCleanUnit("the check's own arithmetic");
}

}  // namespace
}  // namespace zarn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unsigned char pattern[10] = {};
  std::copy_n(data, std::min<std::size_t>(size, 10), pattern);
  const char mark = size > 10 ? static_cast<char>(data[10]) : ',';
  zarn::fuzz::Check(pattern, mark);
  return 0;
}
