// Operand conversion: the text of an operand field to an 80-bit extended
// number.
#pragma once

#include <string_view>

#include "extended_bits.h"

namespace zarn {

// Reads the fixed notation
//
//   spaces  [+|-]  digits [DecimalMark digits]  [(E|e) [+|-] digits]  spaces
//
// where the mantissa holds at least one digit or DecimalMark and every digit
// string may be empty; only the space (0x20) is skipped, and a NUL byte ends
// the text. The digits accumulate into A (A × 10, then + digit, each rounded
// to 64 bits, ties to even: exact up to 19 digits), the exponent's digits are
// read only while their value is below 500, and A is scaled once with
// ScaleByPowerOfTen by the exponent minus the count of fraction digits; the
// sign comes last, so "-0" is negative zero.
//
//   "1."  -> 1        " 12 "  -> 12       "-."   -> -0      "1e+" -> 1
//   "1e500" -> 1E500 (an extended number; the caller reduces it to a double)
//   "e5", "1,000", "- 5", "0x10", "1e5000", "1e4933"  -> EConvertError
//
// Every step rounds as the x87 unit rounds under ConversionControlWord
// (64-bit significand, to nearest with ties to even, every exception masked),
// whatever word the caller has in force: the steps run in integers, so no
// control word is loaded and none of them raises a flag. Overflow at any
// step, the accumulator's included, makes the text fail; a value below the
// normal range is rounded once to the subnormals, and a scale of −5120 or
// less gives zero. On every way out the exception flags are clear, also those
// that the caller left; the control word is the caller's throughout.
//
// Returns a finite value, possibly subnormal or negative zero. Raises
// EConvertError with "'<the whole text>' is not a valid floating point value"
// and nothing else. Reads DecimalMark once; allocates only the error. The
// cost grows with the length of the text alone.
ExtendedBits ParseOperand(std::string_view text);

}  // namespace zarn
