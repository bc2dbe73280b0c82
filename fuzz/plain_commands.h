// What a calculation command must do, composed of the plain procedures on
// the unit (x87_reference.h) in the order of the command's steps: the sign,
// the first operand read and reduced to a double, then the second, the
// operation in long double, the result text. A failing step ends it with its
// error and leaves what was written before.
#pragma once

#include <string>
#include <string_view>

#include "calc_operation.h"
#include "commands.h"
#include "errors.h"
#include "math_fault.h"
#include "x87_reference.h"

namespace zarn::fuzz {

enum class ErrorClass { None, ConvertError, Overflow, ZeroDivide, InvalidOp, Other };

// The error a command ended with, if any: its most derived class and its
// message.
struct Raised {
  ErrorClass kind = ErrorClass::None;
  std::string message;
  friend bool operator==(const Raised&, const Raised&) = default;
};

inline Raised RaisedBy(const Exception& error) {
  ErrorClass kind = ErrorClass::Other;
  if (dynamic_cast<const EConvertError*>(&error) != nullptr) kind = ErrorClass::ConvertError;
  if (dynamic_cast<const EOverflow*>(&error) != nullptr) kind = ErrorClass::Overflow;
  if (dynamic_cast<const EZeroDivide*>(&error) != nullptr) kind = ErrorClass::ZeroDivide;
  if (dynamic_cast<const EInvalidOp*>(&error) != nullptr) kind = ErrorClass::InvalidOp;
  return {kind, error.Message()};
}

inline std::string_view ClassName(ErrorClass kind) {
  switch (kind) {
    case ErrorClass::None:
      return "no error";
    case ErrorClass::ConvertError:
      return "EConvertError";
    case ErrorClass::Overflow:
      return "EOverflow";
    case ErrorClass::ZeroDivide:
      return "EZeroDivide";
    case ErrorClass::InvalidOp:
      return "EInvalidOp";
    case ErrorClass::Other:
      break;
  }
  return "another error";
}

// The fields and the error, for a report.
inline std::string Describe(const TCalcState& state, const Raised& raised) {
  return "Edit1 '" + state.Edit1 + "' Edit2 '" + state.Edit2 + "' Edit3 '" + state.Edit3 +
         "' LB_X '" + state.LB_X + "' " + std::string(ClassName(raised.kind)) + " '" +
         raised.message + "'";
}

inline Raised RaisedFor(TMathFault fault) {
  switch (fault) {
    case TMathFault::InvalidOperation:
      return {ErrorClass::InvalidOp, "Invalid floating point operation"};
    case TMathFault::ZeroDivide:
      return {ErrorClass::ZeroDivide, "Floating point division by zero"};
    case TMathFault::Overflow:
      break;
  }
  return {ErrorClass::Overflow, "Floating point overflow"};
}

// One operand text to its double: read, then reduced. False with the error
// when either step fails.
inline bool PlainOperand(const std::string& text, char mark, double& operand, Raised& raised) {
  long double value = 0.0L;
  if (!reference::Parse(text, mark, value)) {
    raised = {ErrorClass::ConvertError, "'" + text + "' is not a valid floating point value"};
    return false;
  }
  const reference::Rounded rounded = reference::Round(value);
  if (rounded.fault) {
    raised = RaisedFor(*rounded.fault);
    return false;
  }
  operand = rounded.value;
  return true;
}

inline std::string_view SignOf(TCalcOperation operation) {
  switch (operation) {
    case TCalcOperation::Somar:
      return "+";
    case TCalcOperation::Subtrair:
      return "-";
    case TCalcOperation::Multiplicar:
      return "X";
    case TCalcOperation::Dividir:
      break;
  }
  return "/";
}

// One operation on the state, as every calculation command runs it.
inline Raised PlainRunOperation(TCalcState& state, TCalcOperation operation, char mark) {
  state.LB_X = SignOf(operation);
  Raised raised;
  double first = 0.0;
  double second = 0.0;
  if (!PlainOperand(state.Edit1, mark, first, raised)) return raised;
  if (!PlainOperand(state.Edit2, mark, second, raised)) return raised;
  const reference::Computed result = reference::Compute(first, operation, second);
  if (result.fault) return RaisedFor(*result.fault);
  state.Edit3 = reference::Format(result.value, mark);
  return raised;
}

// "=": four separate tests, in this order, each on its flag as it stands;
// the first failure ends the command.
inline Raised PlainEquals(TCalcState& state, char mark) {
  const struct {
    bool TCalcState::*flag;
    TCalcOperation operation;
  } tests[] = {{&TCalcState::RB_Multiplicar, TCalcOperation::Multiplicar},
               {&TCalcState::RB_Somar, TCalcOperation::Somar},
               {&TCalcState::RB_Dividir, TCalcOperation::Dividir},
               {&TCalcState::RB_Subtrair, TCalcOperation::Subtrair}};
  for (const auto& test : tests) {
    if (!(state.*test.flag)) continue;
    Raised raised = PlainRunOperation(state, test.operation, mark);
    if (raised.kind != ErrorClass::None) return raised;
  }
  return {};
}

}  // namespace zarn::fuzz
