#include "commands.h"

#include "arithmetic.h"
#include "format_result.h"
#include "parse_operand.h"

namespace zarn {
namespace {

// The sign is one character; written as one, it also keeps GCC 12's false
// -Wrestrict alarm about string assignment away at -O3. A label that holds
// one character already has it replaced in place.
void WriteSign(TCalcState& state, TCalcOperation operation) {
  const char sign = OperationSign(operation).front();
  if (state.LB_X.size() == 1) {
    state.LB_X.front() = sign;
  } else {
    state.LB_X.assign(1, sign);
  }
}

TFocusRequest Choose(TCalcState& state, TCalcOperation operation) {
  WriteSign(state, operation);
  return TFocusRequest::None;
}

TFocusRequest Compute(TCalcState& state, TCalcOperation operation) {
  RunOperation(state, operation);
  return TFocusRequest::None;
}

}  // namespace

void RunOperation(TCalcState& state, TCalcOperation operation) {
  WriteSign(state, operation);
  const double first = RoundOperand(ParseOperand(state.Edit1));
  const double second = RoundOperand(ParseOperand(state.Edit2));
  FormatResult(ComputeExtended(first, operation, second), state.Edit3);
}

TFocusRequest BT_IgualClick(TCalcState& state) {
  // Four separate tests, each on the flag as it stands at that moment.
  if (state.RB_Multiplicar) RunOperation(state, TCalcOperation::Multiplicar);
  if (state.RB_Somar) RunOperation(state, TCalcOperation::Somar);
  if (state.RB_Dividir) RunOperation(state, TCalcOperation::Dividir);
  if (state.RB_Subtrair) RunOperation(state, TCalcOperation::Subtrair);
  return TFocusRequest::None;
}

TFocusRequest BT_SomaClick(TCalcState& state) { return Compute(state, TCalcOperation::Somar); }
TFocusRequest BT_SubtraiClick(TCalcState& state) {
  return Compute(state, TCalcOperation::Subtrair);
}
TFocusRequest BT_MultiplicaClick(TCalcState& state) {
  return Compute(state, TCalcOperation::Multiplicar);
}
TFocusRequest BT_DivideClick(TCalcState& state) { return Compute(state, TCalcOperation::Dividir); }

TFocusRequest RB_SomarClick(TCalcState& state) { return Choose(state, TCalcOperation::Somar); }
TFocusRequest RB_SubtrairClick(TCalcState& state) {
  return Choose(state, TCalcOperation::Subtrair);
}
TFocusRequest RB_MultiplicarClick(TCalcState& state) {
  return Choose(state, TCalcOperation::Multiplicar);
}
TFocusRequest RB_DividirClick(TCalcState& state) { return Choose(state, TCalcOperation::Dividir); }

TFocusRequest BT_LimparClick(TCalcState& state) {
  state.Edit1.clear();
  state.Edit2.clear();
  state.Edit3.clear();
  return TFocusRequest::Edit1;
}

}  // namespace zarn
