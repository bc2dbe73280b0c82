// The one decimal separator of the calculator, read by both conversions.
#pragma once

#include <string_view>

namespace zarn {

// A single byte, never NUL; "." until the locale says otherwise. Written only
// by LoadDecimalMark (and by tests and tools that pose as another locale).
extern char DecimalMark;

// Sets DecimalMark from the locale for numbers, taken afresh at each call so
// that a change takes effect without a restart: LC_ALL, then the region
// locale (below), then LC_NUMERIC, then LANG. Its decimal separator when that
// is exactly one byte, "." otherwise (no such locale, an empty or a longer
// separator). Never fails.
void LoadDecimalMark();

// Names the locale of the user's regional format, as the desktop announces it
// ("pt_BR.UTF-8"), for the next LoadDecimalMark: it then counts ahead of
// LC_NUMERIC and LANG, not ahead of LC_ALL. A name that is no locale (with a
// "/", which would be read as a path to locale files) gives "."; an empty one
// leaves numbers to the environment again.
void SetRegionLocale(std::string_view name);

}  // namespace zarn
