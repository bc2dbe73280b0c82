#include "decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

namespace zarn {

char DecimalMark = '.';

void LoadDecimalMark() {
  char mark = '.';
  // A locale object of its own, so that neither the process's nor the
  // thread's C locale changes under the rest of the program.
  if (const locale_t locale = newlocale(LC_NUMERIC_MASK, "", locale_t{})) {
    const char* separator = nl_langinfo_l(RADIXCHAR, locale);
    if (separator != nullptr && separator[0] != '\0' && separator[1] == '\0') {
      mark = separator[0];
    }
    freelocale(locale);
  }
  DecimalMark = mark;
}

}  // namespace zarn
