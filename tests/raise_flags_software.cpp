/*
 * ORs the flags into the software unit's status word, keeping those already set.
 */
#include "fpu_software_state.h"
#include "raise_flags.h"

namespace zarn::test {

void RaiseFlags(std::uint16_t flags) {
  software_unit::words.status = static_cast<std::uint16_t>(software_unit::words.status | flags);
}

}  // namespace zarn::test
