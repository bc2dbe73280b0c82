#include "decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

namespace zarn {

char DecimalMark = '.';

namespace {

// Empty while the desktop has named no region.
std::string regionLocale;

// newlocale would read a name with a "/" as a path to locale files, and a NUL
// would cut the name short.
bool IsLocaleName(const std::string& name) {
  return name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

void SetRegionLocale(std::string_view name) { regionLocale = name; }

void LoadDecimalMark() {
  const char* all = std::getenv("LC_ALL");
  const bool regionCounts = !regionLocale.empty() && (all == nullptr || all[0] == '\0');
  char mark = '.';
  if (!regionCounts || IsLocaleName(regionLocale)) {
    // A locale object of its own, so that neither the process's nor the
    // thread's C locale changes under the rest of the program. The empty name
    // is the environment's choice.
    const char* name = regionCounts ? regionLocale.c_str() : "";
    if (const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{})) {
      const char* separator = nl_langinfo_l(RADIXCHAR, locale);
      if (separator != nullptr && separator[0] != '\0' && separator[1] == '\0') {
        mark = separator[0];
      }
      freelocale(locale);
    }
  }
  DecimalMark = mark;
}

}  // namespace zarn
