// The four operations of the calculator and their signs.
#pragma once

#include <string_view>

namespace zarn {

enum class TCalcOperation { Somar, Subtrair, Multiplicar, Dividir };

// The one-character sign that the sign label shows: "+", "-", "X", "/".
// Multiplication is the capital X, although its button reads "x".
constexpr std::string_view OperationSign(TCalcOperation operation) {
  switch (operation) {
    case TCalcOperation::Somar:
      return "+";
    case TCalcOperation::Subtrair:
      return "-";
    case TCalcOperation::Multiplicar:
      return "X";
    case TCalcOperation::Dividir:
      return "/";
  }
  return "";
}

}  // namespace zarn
