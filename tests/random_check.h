// What the random checks of the fast routes share: their command line
// (`[count] [seed]`, 200000 and 1 by default) and the report of mismatches,
// of which the first 20 are printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zarn::test {

struct CheckArguments {
  long count;
  unsigned long seed;
};

inline CheckArguments ReadCheckArguments(int argc, char** argv) {
  return {argc > 1 ? std::atol(argv[1]) : 200000,
          argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1};
}

class Mismatches {
public:
  void Report(const char* what, const std::string& input, const std::string& ours,
              const std::string& reference) {
    if (++count_ <= 20) {
      std::printf("MISMATCH %s: input %.60s: ours %s, reference %s\n", what, input.c_str(),
                  ours.c_str(), reference.c_str());
    }
  }
  int Count() const { return count_; }

private:
  int count_ = 0;
};

}  // namespace zarn::test
