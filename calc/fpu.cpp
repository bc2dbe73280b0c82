#include "fpu.h"

namespace zarn {

std::uint16_t ReadTagWord() {
  // fnstenv writes the 28-byte environment and masks every exception; fldenv
  // puts the environment back unchanged. The tag word is its third field.
  std::uint16_t environment[14];
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment)::"memory");
  return environment[4];
}

}  // namespace zarn
