#include "commands.h"

#include "arithmetic.h"
#include "format_result.h"
#include "parse_operand.h"

namespace zarn {
namespace {

// The sign is one character; written as one, it also keeps GCC 12's false
// -Wrestrict alarm about string assignment away at -O3. A label that holds
// one character already has it replaced in place; any other is replaced out
// of line, so that the usual case takes no registers of the calculation.
[[gnu::noinline]] void ReplaceSign(std::string& label, char sign) { label.assign(1, sign); }

void WriteSign(TCalcState& state, TCalcOperation operation) {
  const char sign = OperationSign(operation).front();
  if (state.LB_X.size() == 1) {
    state.LB_X.front() = sign;
  } else {
    ReplaceSign(state.LB_X, sign);
  }
}

// RunOperation for an operation fixed at compile time: once a command has
// chosen it, no later step branches on it again.
template <TCalcOperation operation>
void Run(TCalcState& state) {
  WriteSign(state, operation);
  // RoundOperand in its two halves: its fault in its place, before Edit2 is
  // read, and its rounding where the operands are computed with, so that no
  // double is put together and taken apart between the steps.
  const ExtendedBits first = ParseOperand(state.Edit1);
  CheckOperandRange(first);
  const ExtendedBits second = ParseOperand(state.Edit2);
  CheckOperandRange(second);
  FormatResult(ComputeOnRoundedOperands<operation>(first, second), state.Edit3);
}

template <TCalcOperation operation>
TFocusRequest Choose(TCalcState& state) {
  WriteSign(state, operation);
  return TFocusRequest::None;
}

template <TCalcOperation operation>
TFocusRequest Compute(TCalcState& state) {
  Run<operation>(state);
  return TFocusRequest::None;
}

}  // namespace

void RunOperation(TCalcState& state, TCalcOperation operation) {
  switch (operation) {
    case TCalcOperation::Somar:
      return Run<TCalcOperation::Somar>(state);
    case TCalcOperation::Subtrair:
      return Run<TCalcOperation::Subtrair>(state);
    case TCalcOperation::Multiplicar:
      return Run<TCalcOperation::Multiplicar>(state);
    case TCalcOperation::Dividir:
      return Run<TCalcOperation::Dividir>(state);
  }
}

TFocusRequest BT_IgualClick(TCalcState& state) {
  // Four separate tests, each on the flag as it stands at that moment.
  if (state.RB_Multiplicar) Run<TCalcOperation::Multiplicar>(state);
  if (state.RB_Somar) Run<TCalcOperation::Somar>(state);
  if (state.RB_Dividir) Run<TCalcOperation::Dividir>(state);
  if (state.RB_Subtrair) Run<TCalcOperation::Subtrair>(state);
  return TFocusRequest::None;
}

TFocusRequest BT_SomaClick(TCalcState& state) { return Compute<TCalcOperation::Somar>(state); }
TFocusRequest BT_SubtraiClick(TCalcState& state) {
  return Compute<TCalcOperation::Subtrair>(state);
}
TFocusRequest BT_MultiplicaClick(TCalcState& state) {
  return Compute<TCalcOperation::Multiplicar>(state);
}
TFocusRequest BT_DivideClick(TCalcState& state) { return Compute<TCalcOperation::Dividir>(state); }

TFocusRequest RB_SomarClick(TCalcState& state) { return Choose<TCalcOperation::Somar>(state); }
TFocusRequest RB_SubtrairClick(TCalcState& state) {
  return Choose<TCalcOperation::Subtrair>(state);
}
TFocusRequest RB_MultiplicarClick(TCalcState& state) {
  return Choose<TCalcOperation::Multiplicar>(state);
}
TFocusRequest RB_DividirClick(TCalcState& state) { return Choose<TCalcOperation::Dividir>(state); }

TFocusRequest BT_LimparClick(TCalcState& state) {
  state.Edit1.clear();
  state.Edit2.clear();
  state.Edit3.clear();
  return TFocusRequest::Edit1;
}

}  // namespace zarn
