// The calculation built a second time, on the software floating-point unit,
// in a namespace of its own (software_unit_twin.cpp, and fuzz/CMakeLists.txt):
// each fuzz target runs the same input through both, and a difference from
// the x87 unit is a finding. Plain types only, as the twin's types are not the
// target's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarn_software_twin {

// outcome.h's texts, on the software unit.
std::string ParseOutcome(std::string_view text, char mark);
std::string FormatOutcome(std::uint16_t signAndExponent, std::uint64_t significand, char mark);
std::string CalculationOutcome(std::string_view edit1, std::string_view edit2, unsigned flags,
                               char mark);

}  // namespace zarn_software_twin
