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

// Into existing storage: no allocation wherever the text fits, however much
// room the string has beyond it.
TEST(Allocation, FormatResultIntoATextAllocatesOnlyWhereItDoesNotFit) {
  struct Case {
    const char* why;
    std::size_t room;
    double value;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      // why                                  room  value                   text
      {"a short text inside the string",      1,    2.5,                    "2.5"},
      {"a long text in just enough room",     17,   1.0 / 3,                "0.333333333333333"},
      {"room for it, less than the longest",  20,   1.0 / 3,                "0.333333333333333"},
      {"room for the longest",                23,   -1.23456789012345e-300, "-1.23456789012345E-300"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A string made of `room` characters has at least that room; beyond 15,
    // libstdc++ gives it no more.
    std::string text(c.room, 'x');
    text = "12345";
    EXPECT_EQ(AllocationsOf([&] { FormatResult(test::Exact(c.value), text); }), 0u) << c.why;
    EXPECT_EQ(text, c.text) << c.why;
  }
  std::string text;
  EXPECT_LE(AllocationsOf([&] { FormatResult(test::Exact(-1.23456789012345e-300), text); }), 1u);
  EXPECT_EQ(text, "-1.23456789012345E-300");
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
