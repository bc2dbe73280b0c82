// Compiled with zarn renamed (see fuzz/CMakeLists.txt): everything of the
// calculation here is the software unit's twin.
#include "software_unit_twin.h"

#include "outcome.h"

namespace zarn_software_twin {

std::string ParseOutcome(std::string_view text, char mark) {
  return zarn::fuzz::ParseOutcome(text, mark);
}

std::string FormatOutcome(std::uint16_t signAndExponent, std::uint64_t significand, char mark) {
  return zarn::fuzz::FormatOutcome(signAndExponent, significand, mark);
}

std::string CalculationOutcome(std::string_view edit1, std::string_view edit2, unsigned flags,
                               char mark) {
  return zarn::fuzz::CalculationOutcome(edit1, edit2, flags, mark);
}

}  // namespace zarn_software_twin
