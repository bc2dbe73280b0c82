// The one decimal separator of the calculator, read by both conversions.
#pragma once

namespace zarn {

// A single byte, never NUL; "." until the locale says otherwise. Written only
// by LoadDecimalMark (and by tests and tools that pose as another locale).
extern char DecimalMark;

// Sets DecimalMark from the locale that the environment gives for numbers
// (LC_ALL, then LC_NUMERIC, then LANG), taken afresh at each call so that a
// changed environment takes effect without a restart: its decimal separator
// when that is exactly one byte, "." otherwise (no such locale, an empty or a
// longer separator). Never fails.
void LoadDecimalMark();

}  // namespace zarn
