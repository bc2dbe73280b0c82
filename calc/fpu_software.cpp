// The floating-point unit as a software unit of the calculation thread: its
// words follow the x87 unit's rules, and its register stack is always empty,
// as nothing computes on it.
#include "fpu.h"
#include "fpu_software_state.h"

namespace zarn {

namespace software_unit {
thread_local Words words = InitialWords;
}  // namespace software_unit

using software_unit::words;

std::uint16_t ReadControlWord() { return words.control & ControlWordFields; }

void LoadControlWord(std::uint16_t word) { words.control = word; }

std::uint16_t ReadStatusWord() {
  // The summary is set while a raised flag's exception is unmasked, as on the
  // x87 unit, or by a stack fault.
  const std::uint16_t unmasked = words.status & ~words.control & ExceptionFlags;
  const bool summary = unmasked != 0 || (words.status & StackFaultFlag) != 0;
  return static_cast<std::uint16_t>(words.status | (summary ? ErrorSummaryFlag : 0));
}

void ClearExceptionFlags() { words.status = 0; }

void ResetFloatingPoint() {
  words = software_unit::InitialWords;
  words.control = CalcControlWord;
}

}  // namespace zarn
