// Counts the allocations of the conversions with a replaced global operator
// new; a test program of its own, so that the counting touches nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "commands.h"
#include "errors.h"
#include "extended.h"
#include "format_result.h"
#include "parse_operand.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace zarn {
namespace {

template <class Step>
std::size_t AllocationsOf(Step step) {
  const std::size_t before = allocations;
  step();
  return allocations - before;
}

TEST(Allocation, ASuccessfulConversionAllocatesNothing) {
  const std::string texts[] = {"7",
                               "-0.002877",
                               "1.7976931348623157E308",
                               "1e-400",
                               std::string(60, '3') + "." + std::string(60, '3'),
                               "  12  "};
  for (const std::string& text : texts) {
    EXPECT_EQ(AllocationsOf([&] { ParseOperand(text); }), 0u) << text;
  }
}

TEST(Allocation, AFailedConversionAllocatesOnlyItsError) {
  EXPECT_GE(AllocationsOf([] {
              try {
                ParseOperand(std::string(100, 'x'));
              } catch (const EConvertError&) {
              }
            }),
            1u);
}

TEST(Allocation, FormatResultAllocatesOnlyItsText) {
  EXPECT_LE(AllocationsOf([] { FormatResult(test::Exact(-1.23456789012345e-300)); }), 1u);
  // A short text lives inside the string itself.
  EXPECT_EQ(AllocationsOf([] { FormatResult(test::Exact(2.5)); }), 0u);
}

TEST(Allocation, ACalculationAllocatesOnlyTheResultText) {
  TCalcState state;
  state.Edit1 = "22";
  state.Edit2 = "7";
  EXPECT_LE(AllocationsOf([&] { BT_DivideClick(state); }), 1u);
  EXPECT_EQ(state.Edit3, "3.14285714285714");

  // The next result is written into the storage that the last one left.
  state.Edit2 = "3";
  EXPECT_EQ(AllocationsOf([&] { BT_DivideClick(state); }), 0u);
  EXPECT_EQ(state.Edit3, "7.33333333333333");
}

}  // namespace
}  // namespace zarn
