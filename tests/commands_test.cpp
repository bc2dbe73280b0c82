/*
 * Drives the calculator's button commands through a TCalcState and checks what they write to it,
 * return or throw. Operand texts go in through Edit1 and Edit2; the sign appears in LB_X and the
 * result in Edit3, while the RB_ flags hold the operation that "=" runs. The fixture fixes the
 * decimal mark before each test and checks the floating point unit after it, because both are
 * shared beyond a single state. Faults reach the caller as exceptions, so several tests also check
 * what the state holds after a throw.
 */
#include "commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu_state.h"
#include "raise_flags.h"

namespace zarn {
namespace {

using Command = std::function<TFocusRequest(TCalcState&)>;

// Edit3 starts as "old" so that a command that leaves the result alone can be told from one that
// empties or rewrites it.
TCalcState Operands(std::string first, std::string second) {
  TCalcState state;
  state.Edit1 = std::move(first);
  state.Edit2 = std::move(second);
  state.Edit3 = "old";
  return state;
}

// The message of the error that the command raised, or "" when it raised none.
template <class Error>
std::string RaisedBy(const Command& command, TCalcState& state) {
  // An error outside Error's class passes through and fails the test, so a result other than ""
  // also proves the class. The state is the caller's own and shows afterwards what the command
  // wrote before it threw.
  try {
    command(state);
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

class CommandsTest : public ::testing::Test {
protected:
  // DecimalMark is a global that outlives a test; setting it here keeps texts such as "3.5"
  // independent of what ran before.
  void SetUp() override { DecimalMark = '.'; }
  void TearDown() override { EXPECT_TRUE(test::UnitIsClean()); }
};

// Both texts would fault if they were converted, so returning without an exception shows that
// neither is read. The "?" would reveal a sign being written.
TEST_F(CommandsTest, EqualsWithNothingChosenChangesNothing) {
  TCalcState state = Operands("abc", "1e400");
  state.LB_X = "?";
  const TCalcState before = state;
  EXPECT_EQ(BT_IgualClick(state), TFocusRequest::None);
  EXPECT_EQ(state, before);
}

TEST_F(CommandsTest, EqualsRunsTheChosenOperation) {
  struct Case {
    // A pointer to member lets each row name the choice that it switches on.
    bool TCalcState::*flag;
    const char* sign;
    const char* result;
  };
  // 7 and 2 give four different results, so running the wrong operation cannot pass by chance.
  const Case cases[] = {
      {&TCalcState::RB_Somar, "+", "9"},
      {&TCalcState::RB_Subtrair, "-", "5"},
      {&TCalcState::RB_Multiplicar, "X", "14"},
      {&TCalcState::RB_Dividir, "/", "3.5"},
  };
  for (const Case& c : cases) {
    TCalcState state = Operands("7", "2");
    // Member access binds tighter than .* does, so this reads c.flag first and then sets that
    // member of state.
    state.*c.flag = true;
    BT_IgualClick(state);
    EXPECT_EQ(state.LB_X, c.sign);
    EXPECT_EQ(state.Edit3, c.result) << c.sign;
    EXPECT_EQ(state.Edit1, "7");
    EXPECT_EQ(state.Edit2, "2");
  }
}

TEST_F(CommandsTest, DirectButtonsComputeWithTheirOwnOperation) {
  struct Case {
    Command command;
    const char* sign;
    const char* result;
  };
  const Case cases[] = {
      {BT_SomaClick, "+", "9"},
      {BT_SubtraiClick, "-", "5"},
      {BT_MultiplicaClick, "X", "14"},
      {BT_DivideClick, "/", "3.5"},
  };
  for (const Case& c : cases) {
    TCalcState state = Operands("7", "2");
    // Addition stays chosen for all four buttons: a button that followed the choice instead of its
    // own operation would give 9, which the last three rows would catch.
    state.RB_Somar = true;
    EXPECT_EQ(c.command(state), TFocusRequest::None);
    EXPECT_EQ(state.LB_X, c.sign);
    EXPECT_EQ(state.Edit3, c.result);
    EXPECT_TRUE(state.RB_Somar);  // the chosen operation stays
  }
}

// The same state is used twice: "=" must go by the RB_ flag, not by the "X" that the direct button
// has just left in LB_X.
TEST_F(CommandsTest, ADirectButtonLeavesTheChoiceForEquals) {
  TCalcState state = Operands("7", "2");
  state.RB_Somar = true;
  BT_MultiplicaClick(state);
  EXPECT_EQ(state.LB_X, "X");
  EXPECT_EQ(state.Edit3, "14");
  BT_IgualClick(state);
  EXPECT_EQ(state.LB_X, "+");
  EXPECT_EQ(state.Edit3, "9");
}

// Neither "abc" nor the empty text converts, so a command that started a calculation would throw.
// Comparing whole states also shows that these commands leave the RB_ flags alone.
TEST_F(CommandsTest, ChoosingWritesOnlyTheSign) {
  struct Case {
    Command command;
    const char* sign;
  };
  const Case cases[] = {
      {RB_SomarClick, "+"},
      {RB_SubtrairClick, "-"},
      {RB_MultiplicarClick, "X"},
      {RB_DividirClick, "/"},
  };
  for (const Case& c : cases) {
    TCalcState state = Operands("abc", "");
    TCalcState expected = state;
    expected.LB_X = c.sign;
    EXPECT_EQ(c.command(state), TFocusRequest::None);
    EXPECT_EQ(state, expected);
  }
}

// The rows fix the order of the steps: the first text is converted and range-checked before the
// second is read, so "1e400" with "abc" overflows. 1E4932 fits the extended range but not a double
// and overflows; 1.2E4932 exceeds both and is a conversion error. 1E-400 converts to a nonzero
// value that becomes zero as a double, so 5 / 1E-400 divides by zero and 1E-400 / 1E-400 is
// invalid.
TEST_F(CommandsTest, AFailureKeepsTheSignAndTheOldResult) {
  struct Case {
    const char* first;
    const char* second;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      // first      second    message
      {"",          "2",      "'' is not a valid floating point value"},
      {"abc",       "xyz",    "'abc' is not a valid floating point value"},
      {"1e400",     "abc",    "Floating point overflow"},
      {"abc",       "1e400",  "'abc' is not a valid floating point value"},
      {"1",         "x",      "'x' is not a valid floating point value"},
      {"1",         "1E4932", "Floating point overflow"},
      {"1",         "1.2E4932", "'1.2E4932' is not a valid floating point value"},
      {"5",         "0",      "Floating point division by zero"},
      {"-5",        "-0",     "Floating point division by zero"},
      {"5",         "1E-400", "Floating point division by zero"},
      {"0",         "-0",     "Invalid floating point operation"},
      {"1E-400",    "1E-400", "Invalid floating point operation"},
  };
  // clang-format on
  for (const Case& c : cases) {
    TCalcState state = Operands(c.first, c.second);
    EXPECT_EQ(RaisedBy<Exception>(BT_DivideClick, state), c.message);
    // The sign is written before the operands are converted, and Edit3 only after the calculation
    // succeeds; a throw in between leaves exactly this mix.
    EXPECT_EQ(state.LB_X, "/");
    EXPECT_EQ(state.Edit3, "old");
    EXPECT_EQ(state.Edit1, c.first);
    EXPECT_EQ(state.Edit2, c.second);
    EXPECT_TRUE(test::UnitIsClean()) << c.first << " / " << c.second;
  }
}

// The flags that the caller left, masked ones as arithmetic elsewhere would
// leave them: "=" clears them on every way out, also when the second text's
// conversion is the step that ends it, on either of its routes.
TEST_F(CommandsTest, EqualsClearsTheFlagsThatTheCallerLeft) {
  // The long text is 10^-5001 × 10^4999 = 0.01, hence 7 / 0.01 = 700. 1e-4940 is still nonzero as
  // an extended value but rounds to a zero double, so that row ends in the division rather than in
  // the conversion.
  struct Case {
    std::string first;
    std::string second;
    std::string message;  // "" for none
    std::string result;
  };
  // 0.01, with so many digits that it takes the route beyond the lean one.
  const std::string longHundredth = "0." + std::string(5000, '0') + "1e4999";
  // clang-format off
  const Case cases[] = {
      // first   second         message                                          result
      {"7",      "2",           "",                                              "3.5"},
      {"7",      longHundredth, "",                                              "700"},
      {"7",      "1e-4940",     "Floating point division by zero",               "old"},
      {"x",      "2",           "'x' is not a valid floating point value",       "old"},
      {"7",      "x",           "'x' is not a valid floating point value",       "old"},
      {"7",      "1e4933",      "'1e4933' is not a valid floating point value",  "old"},
      {"1e400",  "2",           "Floating point overflow",                       "old"},
      {"7",      "1e400",       "Floating point overflow",                       "old"},
      {"0",      "0",           "Invalid floating point operation",              "old"},
  };
  // clang-format on
  for (const Case& c : cases) {
    TCalcState state = Operands(c.first, c.second);
    state.RB_Dividir = true;
    // Raised last, directly before the command, so that no other step can clear the flags first.
    test::RaiseFlags(DenormalOperandFlag | UnderflowFlag | PrecisionFlag);
    EXPECT_EQ(RaisedBy<Exception>(BT_IgualClick, state), c.message);
    // Cut to ten characters to keep the 5000 zeros out of a failure message.
    const std::string operands = c.first + " / " + c.second.substr(0, 10);
    EXPECT_EQ(ReadStatusWord() & test::AllFlags, 0) << operands;
    EXPECT_EQ(state.Edit3, c.result) << operands;
  }
}

// Operands builds a fresh state for each fault, so nothing written before one throw carries over
// to the next.
TEST_F(CommandsTest, EachFaultHasItsClass) {
  TCalcState state = Operands("x", "1");
  EXPECT_NE(RaisedBy<EConvertError>(BT_SomaClick, state), "");
  state = Operands("1e400", "1");
  EXPECT_NE(RaisedBy<EOverflow>(BT_SomaClick, state), "");
  state = Operands("1", "0");
  EXPECT_NE(RaisedBy<EZeroDivide>(BT_DivideClick, state), "");
  state = Operands("0", "0");
  EXPECT_NE(RaisedBy<EInvalidOp>(BT_DivideClick, state), "");
}

// Each fault gets its own state, so what could carry over is the floating point unit. Checking it
// after each one names the fault that left something behind; the final 6 / 3 shows that
// calculating still works.
TEST_F(CommandsTest, TheNextCalculationWorksAfterAnyRunOfFaults) {
  struct Fault {
    Command command;
    const char* first;
    const char* second;
  };
  // clang-format off
  const Fault faults[] = {
      {BT_DivideClick, "5", "0"},      {BT_SomaClick, "1e400", "1"},
      {BT_DivideClick, "0", "0"},      {BT_SubtraiClick, "abc", "1"},
      {BT_MultiplicaClick, "1", "1e999"}, {BT_DivideClick, "-5", "-0"},
      {BT_SomaClick, "1E4932", "1"},   {BT_DivideClick, "0", "-0"},
      {BT_MultiplicaClick, "x", "y"},  {BT_DivideClick, "7", "0"},
  };
  // clang-format on
  for (const Fault& fault : faults) {
    TCalcState state = Operands(fault.first, fault.second);
    EXPECT_NE(RaisedBy<Exception>(fault.command, state), "") << fault.first << ", " << fault.second;
    EXPECT_TRUE(test::UnitIsClean()) << fault.first << ", " << fault.second;
  }
  TCalcState state = Operands("6", "3");
  BT_DivideClick(state);
  EXPECT_EQ(state.Edit3, "2");
}

TEST_F(CommandsTest, LimparEmptiesTheFieldsAndAsksForTheFirst) {
  TCalcState state = Operands("7", "2");
  state.LB_X = "/";
  state.RB_Dividir = true;
  EXPECT_EQ(BT_LimparClick(state), TFocusRequest::Edit1);
  EXPECT_EQ(state.Edit1, "");
  EXPECT_EQ(state.Edit2, "");
  EXPECT_EQ(state.Edit3, "");
  EXPECT_EQ(state.LB_X, "/");
  EXPECT_TRUE(state.RB_Dividir);
  // The division is still chosen, so "=" does run and fails on the emptied first text.
  EXPECT_EQ(RaisedBy<EConvertError>(BT_IgualClick, state),
            "'' is not a valid floating point value");
}

}  // namespace
}  // namespace zarn
