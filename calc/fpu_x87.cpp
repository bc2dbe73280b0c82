// The floating-point unit as the x87 unit itself.
#include "fpu.h"
#include "x87_words.h"

namespace zarn {

std::uint16_t ReadControlWord() { return x87::ReadControlWord() & ControlWordFields; }

void LoadControlWord(std::uint16_t word) { x87::LoadControlWord(word); }

void ClearExceptionFlags() { x87::ClearExceptionFlags(); }

void ResetFloatingPoint() {
  x87::Initialize();
  x87::LoadControlWord(CalcControlWord);
}

}  // namespace zarn
