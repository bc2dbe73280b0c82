// The ten commands behind the window's controls, as logic over one
// TCalcState. Each works on the state in place, in the order of its steps;
// a failing step raises its error and leaves what was written before it.
#pragma once

#include <string>

#include "calc_operation.h"

namespace zarn {

// The values of the window that the commands read and write, one field per
// control, named after it. At most one of the four flags is set; the window
// keeps that, no command changes a flag.
struct TCalcState {
  std::string Edit1;  // first operand, as typed
  std::string Edit2;  // second operand, as typed
  std::string Edit3;  // result text; no command reads it
  std::string LB_X;   // sign of the operation last chosen or last run
  bool RB_Somar = false;
  bool RB_Multiplicar = false;
  bool RB_Dividir = false;
  bool RB_Subtrair = false;

  friend bool operator==(const TCalcState&, const TCalcState&) = default;
};

// Which control is to receive the keyboard focus once a command has returned.
enum class TFocusRequest { None, Edit1 };

// Writes the operation's sign to LB_X; converts Edit1 (ParseOperand, then
// RoundOperand); only then reads and converts Edit2 the same way; computes
// with ComputeExtended and writes FormatResult of the result to Edit3.
// Raises EConvertError, EOverflow, EZeroDivide or EInvalidOp from the step
// that fails. Allocates nothing on success beyond the result text.
void RunOperation(TCalcState& state, TCalcOperation operation);

// "=": runs the chosen operation; tests the flags one after the other in the
// order Multiplicar, Somar, Dividir, Subtrair. With none set it does nothing.
TFocusRequest BT_IgualClick(TCalcState& state);

// The direct buttons "+", "-", "x", "/": run their own operation, whatever
// the flags say.
TFocusRequest BT_SomaClick(TCalcState& state);
TFocusRequest BT_SubtraiClick(TCalcState& state);
TFocusRequest BT_MultiplicaClick(TCalcState& state);
TFocusRequest BT_DivideClick(TCalcState& state);

// The radio buttons, run once their operation has become the chosen one:
// write its sign to LB_X and nothing else.
TFocusRequest RB_SomarClick(TCalcState& state);
TFocusRequest RB_SubtrairClick(TCalcState& state);
TFocusRequest RB_MultiplicarClick(TCalcState& state);
TFocusRequest RB_DividirClick(TCalcState& state);

// "Limpar": empties Edit1, Edit2 and Edit3, keeps the sign and the chosen
// operation, and asks for the focus in Edit1.
TFocusRequest BT_LimparClick(TCalcState& state);

}  // namespace zarn
