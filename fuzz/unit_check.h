// What every fuzz target asserts about the x87 unit and how it reports a
// broken property: a message on stderr and abort(), which libFuzzer records
// as a crash together with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "unit_state.h"

namespace zarn::fuzz {

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "PROPERTY BROKEN: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// The unit as every calculation must leave it (unit_state.h).
inline void ExpectCleanUnit(const char* where) {
  const test::UnitWords unit = test::ReadUnitWords();
  if (!test::IsClean(unit)) Fail(where, test::Describe(unit));
}

}  // namespace zarn::fuzz
