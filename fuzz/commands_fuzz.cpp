// A series of the ten commands over an arbitrary TCalcState.
//
// Input, in lines: the first line is DecimalMark (its first byte), then the
// flags (the low four bits of the second byte: 1 Somar, 2 Multiplicar,
// 4 Dividir, 8 Subtrair, so several may be set), then one byte per command
// ("0" to "9", see Commands below); the next lines are Edit1, Edit2, Edit3
// and LB_X.
//
// Properties after every command: only the errors that the command may raise
// come out; the operand texts and the flags are never changed by a
// calculation; the sign and the result are written as each command says;
// the unit is clean with CalcControlWord in force; a calculation writes
// exactly the fields, and raises exactly the error class and message, that
// the plain steps on the unit give (plain_commands.h). The first "=" on the
// state gives on the software unit what it gives on the x87 unit.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands.h"
#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "outcome.h"
#include "parse_operand.h"
#include "plain_commands.h"
#include "software_unit_twin.h"
#include "unit_check.h"

namespace zarn::fuzz {
namespace {

enum class Kind { Choose, Direct, Equals, Clear };

struct Command {
  TFocusRequest (*run)(TCalcState&);
  Kind kind;
  std::string_view sign;                             // what Choose and Direct write to LB_X
  bool TCalcState::*flag;                            // what Choose makes the only one set
  TCalcOperation operation = TCalcOperation::Somar;  // what Direct runs
};

const Command Commands[10] = {
    {BT_IgualClick, Kind::Equals, "", nullptr},
    {BT_SomaClick, Kind::Direct, "+", nullptr, TCalcOperation::Somar},
    {BT_SubtraiClick, Kind::Direct, "-", nullptr, TCalcOperation::Subtrair},
    {BT_MultiplicaClick, Kind::Direct, "X", nullptr, TCalcOperation::Multiplicar},
    {BT_DivideClick, Kind::Direct, "/", nullptr, TCalcOperation::Dividir},
    {RB_SomarClick, Kind::Choose, "+", &TCalcState::RB_Somar},
    {RB_SubtrairClick, Kind::Choose, "-", &TCalcState::RB_Subtrair},
    {RB_MultiplicarClick, Kind::Choose, "X", &TCalcState::RB_Multiplicar},
    {RB_DividirClick, Kind::Choose, "/", &TCalcState::RB_Dividir},
    {BT_LimparClick, Kind::Clear, "", nullptr},
};

bool Converts(const std::string& text) {
  try {
    ParseOperand(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

int FlagsSet(const TCalcState& s) {
  return s.RB_Somar + s.RB_Multiplicar + s.RB_Dividir + s.RB_Subtrair;
}

void RunOne(const Command& command, TCalcState& state) {
  if (command.kind == Kind::Choose) {
    // As the window does: the chosen flag becomes the only one set.
    state.RB_Somar = state.RB_Multiplicar = state.RB_Dividir = state.RB_Subtrair = false;
    state.*command.flag = true;
  }
  const TCalcState before = state;
  const bool calculates =
      command.kind == Kind::Direct || (command.kind == Kind::Equals && FlagsSet(before) > 0);
  std::string convertMessage;
  Raised raised;
  bool failed = false;
  TFocusRequest focus = TFocusRequest::None;
  try {
    focus = command.run(state);
  } catch (const EConvertError& error) {
    if (!calculates) Fail("EConvertError from a command that converts nothing", error.Message());
    convertMessage = error.Message();
    raised = RaisedBy(error);
    failed = true;
  } catch (const EMathError& error) {
    if (!calculates) Fail("a math error from a command that computes nothing", error.Message());
    if (dynamic_cast<const EOverflow*>(&error) == nullptr &&
        dynamic_cast<const EZeroDivide*>(&error) == nullptr &&
        dynamic_cast<const EInvalidOp*>(&error) == nullptr) {
      Fail("a math error of another class", error.Message());
    }
    raised = RaisedBy(error);
    failed = true;
  } catch (...) {
    Fail("an error that no command may raise");
  }
  ExpectCleanUnit("the unit after a command");
  if (command.kind == Kind::Direct || command.kind == Kind::Equals) {
    TCalcState plain = before;
    const Raised plainRaised = command.kind == Kind::Direct
                                   ? PlainRunOperation(plain, command.operation, DecimalMark)
                                   : PlainEquals(plain, DecimalMark);
    ExpectCleanUnit("the unit after the plain steps");
    if (state != plain || raised != plainRaised) {
      Fail("the command did not do what the plain steps do",
           "ours " + Describe(state, raised) + ", plain " + Describe(plain, plainRaised));
    }
  }

  if (state.RB_Somar != before.RB_Somar || state.RB_Multiplicar != before.RB_Multiplicar ||
      state.RB_Dividir != before.RB_Dividir || state.RB_Subtrair != before.RB_Subtrair) {
    Fail("a command changed a flag");
  }
  if (command.kind == Kind::Clear) {
    if (!state.Edit1.empty() || !state.Edit2.empty() || !state.Edit3.empty() ||
        state.LB_X != before.LB_X || focus != TFocusRequest::Edit1) {
      Fail("Limpar did not clear the three fields alone");
    }
    return;
  }
  if (focus != TFocusRequest::None) Fail("only Limpar asks for the focus");
  if (state.Edit1 != before.Edit1 || state.Edit2 != before.Edit2) {
    Fail("a calculation changed an operand text");
  }
  if (!calculates) {
    TCalcState expected = before;
    if (command.kind == Kind::Choose) expected.LB_X = command.sign;
    if (state != expected) Fail("a command that computes nothing changed more than the sign");
    return;
  }
  if (command.kind == Kind::Direct && state.LB_X != command.sign) Fail("the sign is not written");
  if (!convertMessage.empty()) {
    // The first text that does not convert is the one named.
    const std::string& named = Converts(state.Edit1) ? state.Edit2 : state.Edit1;
    if (convertMessage != "'" + named + "' is not a valid floating point value") {
      Fail("the message names the wrong text", convertMessage);
    }
    ExpectCleanUnit("the unit after the check's own conversion");
  }
  // Several flags can run several operations, of which an early one may succeed.
  const bool oneOperation = command.kind == Kind::Direct || FlagsSet(before) == 1;
  if (failed && oneOperation && state.Edit3 != before.Edit3) {
    Fail("a failed calculation wrote a result");
  }
  if (!failed && (state.Edit3.empty() || state.Edit3.size() > 23))
    Fail("a result of the wrong length", state.Edit3);
}

std::string_view TakeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace
}  // namespace zarn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarn;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view header = fuzz::TakeLine(rest);
  if (header.size() < 2) return 0;
  TCalcState state;
  state.Edit1 = fuzz::TakeLine(rest);
  state.Edit2 = fuzz::TakeLine(rest);
  state.Edit3 = fuzz::TakeLine(rest);
  state.LB_X = rest;
  const unsigned flags = static_cast<unsigned char>(header[1]);
  state.RB_Somar = (flags & 1) != 0;
  state.RB_Multiplicar = (flags & 2) != 0;
  state.RB_Dividir = (flags & 4) != 0;
  state.RB_Subtrair = (flags & 8) != 0;

  if (fuzz::CalculationOutcome(state.Edit1, state.Edit2, flags, header[0]) !=
      zarn_software_twin::CalculationOutcome(state.Edit1, state.Edit2, flags, header[0])) {
    fuzz::Fail("the software unit differs from the x87 unit", state.Edit1);
  }
  DecimalMark = header[0];
  ResetFloatingPoint();
  for (const char c : header.substr(2)) {
    fuzz::RunOne(fuzz::Commands[static_cast<unsigned char>(c - '0') % 10], state);
  }
  return 0;
}
