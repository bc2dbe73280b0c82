// What a conversion or a command gives, written out as one text: the value
// or the error with its class and message, and the floating-point unit as the
// step leaves it. Compiled into the fuzz targets against the x87 unit and
// into the software unit's twin (software_unit_twin.h), so that two texts
// that differ show where the units part.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"
#include "decimal_mark.h"
#include "errors.h"
#include "extended.h"
#include "extended_bits.h"
#include "format_result.h"
#include "fpu.h"
#include "parse_operand.h"
#include "unit_state.h"

namespace zarn::fuzz {

inline std::string UnitState() {
  const test::UnitWords unit = test::ReadUnitWords();
  char text[48];
  std::snprintf(text, sizeof text, " | control %04X status %02X tags %04X", unit.control,
                unit.status & test::AllFlags, unit.tags);
  return text;
}

template <typename Step>
std::string OutcomeOf(Step step) {
  std::string outcome;
  try {
    outcome = step();
  } catch (const EConvertError& error) {
    outcome = "EConvertError " + error.Message();
  } catch (const EOverflow& error) {
    outcome = "EOverflow " + error.Message();
  } catch (const EZeroDivide& error) {
    outcome = "EZeroDivide " + error.Message();
  } catch (const EInvalidOp& error) {
    outcome = "EInvalidOp " + error.Message();
  } catch (const Exception& error) {
    outcome = "Exception " + error.Message();
  }
  return outcome + UnitState();
}

inline std::string ParseOutcome(std::string_view text, char mark) {
  DecimalMark = mark;
  ResetFloatingPoint();
  return OutcomeOf([&] { return test::Hex(ParseOperand(text)); });
}

inline std::string FormatOutcome(std::uint16_t signAndExponent, std::uint64_t significand,
                                 char mark) {
  DecimalMark = mark;
  ResetFloatingPoint();
  const ExtendedBits value = ExtendedOf(signAndExponent, significand);
  return OutcomeOf([&] { return FormatResult(value); });
}

// The state's texts and flags, then the command's outcome.
inline std::string CalculationOutcome(std::string_view edit1, std::string_view edit2,
                                      unsigned flags, char mark) {
  DecimalMark = mark;
  ResetFloatingPoint();
  TCalcState state;
  state.Edit1 = edit1;
  state.Edit2 = edit2;
  state.RB_Somar = (flags & 1) != 0;
  state.RB_Multiplicar = (flags & 2) != 0;
  state.RB_Dividir = (flags & 4) != 0;
  state.RB_Subtrair = (flags & 8) != 0;
  const std::string outcome = OutcomeOf([&] {
    BT_IgualClick(state);
    return std::string("done");
  });
  return state.LB_X + " | " + state.Edit3 + " | " + outcome;
}

}  // namespace zarn::fuzz
