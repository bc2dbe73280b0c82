// Raises flags of the floating-point unit in use, as arithmetic on the x87
// unit would (raise_flags_x87.cpp, raise_flags_software.cpp): the calculation
// itself raises none, so the tests of the unit's rules need this way in.
#pragma once

#include <cstdint>

namespace zarn::test {

// Sets `flags` (exception flags and the stack fault) in the status word.
// Raise only flags whose exceptions the control word in force masks: an
// unmasked one would trap at the x87 unit's next arithmetic instruction.
void RaiseFlags(std::uint16_t flags);

}  // namespace zarn::test
