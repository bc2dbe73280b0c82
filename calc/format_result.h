// Result conversion: an 80-bit extended result to the text of the result
// field.
#pragma once

#include <string>

#include "extended_bits.h"

namespace zarn {

// At most 15 significant digits, no trailing zeros, no grouping, DecimalMark
// as the separator. The value is scaled to an 18-digit integer (rounded to
// nearest, ties to even), which is then cut to 15 digits by its 16th digit
// alone, half away from zero. Plain notation when the cut value lies in
// [0.0001, 10^15), exponent notation otherwise; every value with a biased
// exponent of 0 is "0".
//
//   2.5 -> "2.5"     -0.5 -> "-0.5"     1000000000000005 -> "1.00000000000001E15"
//   999999999999999.5 -> "1E15"         0.0001 -> "0.0001"      1E-5 -> "1E-5"
//   +inf -> "INF"    -inf -> "-INF"     NaN -> "NAN"
//
// Takes the encoding that ComputeExtended hands on. Works under
// CalcControlWord and never faults: zeros, infinities, NaNs and the encodings
// that no arithmetic produces (unnormals, shown as "NAN") are told apart by
// their bits before any arithmetic. Reads DecimalMark once. Computes in
// integers (decimal_form.h), so the flags stay as they are. Returns 1 to 23
// characters; the returned text is the only allocation.
std::string FormatResult(ExtendedBits value);

// The same text, written into `text` in place of what it held; allocates
// only when the text does not fit in what `text` has already.
void FormatResult(ExtendedBits value, std::string& text);

}  // namespace zarn
