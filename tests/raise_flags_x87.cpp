/*
 * Reads the x87 environment, ORs the flags into its status word and loads it back.
 */
#include "raise_flags.h"
#include "x87_words.h"

namespace zarn::test {

void RaiseFlags(std::uint16_t flags) {
  x87::Environment environment = x87::ReadEnvironment();
  environment.words[2] = static_cast<std::uint16_t>(environment.words[2] | flags);
  x87::LoadEnvironment(environment);
}

}  // namespace zarn::test
