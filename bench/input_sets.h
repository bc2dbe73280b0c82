// The three sets of operand texts that the conversions are measured on, each
// generated afresh from a fixed seed, so that every run and every machine
// measures the same texts.
#pragma once

#include <string>
#include <vector>

namespace zarn::bench {

struct InputSet {
  const char* name;
  std::vector<std::string> texts;
};

// "everyday": texts as typed, such as "12", "3.5", "1250.75", "0.001", "-42".
// "random17": doubles of uniformly random encodings (every finite one
// alike), printed with 17 significant digits as "%.17g" prints them.
// "nasty": mantissas of 19 to 21 digits, exponents near ±308 and ±4900, the
// subnormals of double and of extended, and 50-digit fractions.
// Every text is valid: none costs an error. 1,200 texts in each set.
const std::vector<InputSet>& InputSets();

}  // namespace zarn::bench
