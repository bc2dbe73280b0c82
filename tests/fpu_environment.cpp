// Every test runs in the floating-point environment of the calculator.
#include <gtest/gtest.h>

#include "fpu.h"

namespace {

class CalculatorEnvironment : public ::testing::Environment {
public:
  void SetUp() override { zarn::ResetFloatingPoint(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new CalculatorEnvironment);

}  // namespace
