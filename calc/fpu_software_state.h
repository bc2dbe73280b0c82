// The words of the software floating-point unit, one set per thread. Only
// fpu_software.cpp changes them; the calculation raises no flag of its own,
// as it computes in integers, and the tests raise flags through them to show
// that the unit's rules hold.
#pragma once

#include <cstdint>

namespace zarn::software_unit {

struct Words {
  std::uint16_t control;
  std::uint16_t status;  // exception flags and the stack fault; no summary
};

// A thread starts as after fninit: every exception masked, no flag raised.
inline constexpr Words InitialWords = {0x037F, 0x0000};

extern thread_local Words words;

}  // namespace zarn::software_unit
