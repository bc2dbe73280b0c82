// The calculation's plain procedures, step by step on the x87 unit in long
// double: the reference that the random checks and the fuzz targets hold
// calc/ against. Written apart from calc/'s routes on purpose, so that a
// fault there cannot hide in both: they share only the x87 helpers
// (x87_words.h, x87_long_double.h), the tables of powers of ten, the words of
// fpu.h and the names of operations and faults. They run on the x87 unit
// whichever unit the calculation uses. x86-64 only.
//
// Each step is one instruction of the unit, rounded as the control word in
// force says; faults are seen in the unit's own flags under a word that masks
// them all, never by comparing with thresholds.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "calc_operation.h"
#include "fpu.h"
#include "math_fault.h"
#include "power_of_ten_table.h"
#include "x87_long_double.h"
#include "x87_words.h"

namespace zarn::reference {

// CalcControlWord with every exception masked (the masks share the flags'
// places), so that a fault only raises its flag.
inline constexpr std::uint16_t MaskedCalcWord = CalcControlWord | ExceptionFlags;

// Rounds to an integer in the current rounding mode.
inline long double RoundToInteger(long double value) {
  asm("frndint" : "+t"(value));
  return value;
}

// Converts an integer-valued extended number below 2^63 to its integer.
inline std::int64_t ToInt64(long double value) {
  std::int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(value) : "st");
  return result;
}

// A table entry as the unit's value.
inline long double PowerOf(const PowerOfTen& power) {
  return x87::ToLongDouble({false, power.exponent + ExtendedExponentBias + 63, power.significand});
}

// x × 10^n: the factor 10^(m mod 32), then 10^(32 × ((m div 32) mod 16)),
// then 10^(512 × (m div 512)), with m = |n|, each product or quotient rounded
// before the next. A factor of 10^0 is applied too: it changes nothing.
inline long double Scale(long double x, int n) {
  if (n == 0) return x;
  if (n >= 5120) return std::numeric_limits<long double>::infinity();
  if (n <= -5120) return 0.0L;
  const int m = n < 0 ? -n : n;
  const long double factors[3] = {
      PowerOf(PowersOfTenOnes[m % 32]),
      (m / 32) % 16 == 0 ? 1.0L : PowerOf(PowersOfTenThirtyTwos[(m / 32) % 16 - 1]),
      m / 512 == 0 ? 1.0L : PowerOf(PowersOfTenFiveTwelves[m / 512 - 1]),
  };
  for (const long double factor : factors) {
    if (n > 0) {
      x *= factor;
    } else {
      x /= factor;
    }
    x87::KeepInOrder(x);
  }
  return x;
}

// The operand conversion: the notation read one character at a time (a NUL
// or the end of the text ends it), each digit as A × 10, then + digit, the
// scale applied with Scale, the sign last; all of it under
// ConversionControlWord, where an overflow or an invalid operation at any
// step fails the text. Returns false when the text is not a number or
// overflows. The caller's control word is back and the flags are clear. The
// notation is read here again on purpose, apart from parse_operand.cpp, as an
// independent reference.
inline bool Parse(std::string_view text, char mark, long double& result) {
  const std::uint16_t callerWord = x87::ReadControlWord();
  x87::ClearExceptionFlags();
  x87::LoadControlWord(ConversionControlWord);
  std::size_t i = 0;
  const auto peek = [&] { return i < text.size() ? text[i] : '\0'; };
  const auto digit = [&] { return peek() >= '0' && peek() <= '9'; };
  bool ok = true;
  while (peek() == ' ') ++i;
  bool negative = false;
  if (peek() == '+' || peek() == '-') negative = text[i++] == '-';
  const std::size_t start = i;
  long double a = 0.0L;
  x87::KeepInOrder(a);
  std::int64_t scale = 0;
  const auto accumulate = [&] {
    a *= 10.0L;
    x87::KeepInOrder(a);
    a += static_cast<long double>(text[i++] - '0');
    x87::KeepInOrder(a);
  };
  while (digit()) accumulate();
  if (mark != '\0' && peek() == mark) {
    ++i;
    for (; digit(); --scale) accumulate();
  }
  if (i == start) ok = false;
  if (ok && (peek() == 'E' || peek() == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (peek() == '+' || peek() == '-') negativeExponent = text[i++] == '-';
    int x = 0;
    while (x < 500 && digit()) x = x * 10 + (text[i++] - '0');
    scale += negativeExponent ? -x : x;
  }
  while (ok && peek() == ' ') ++i;
  if (ok && peek() != '\0') ok = false;
  if (ok) {
    a = Scale(a, static_cast<int>(scale < -5120 ? -5120 : scale));
    if (negative) a = -a;
    x87::KeepInOrder(a);
    if (x87::ReadStatusWord() & (OverflowFlag | InvalidOperationFlag)) ok = false;
  }
  x87::ClearExceptionFlags();
  x87::LoadControlWord(callerWord);
  result = a;
  return ok;
}

// The result conversion under CalcControlWord, which the caller has in force
// on the x87 unit: the bits classified, the magnitude scaled to about 18
// digits, rounded to an integer, corrected by one division or multiplication
// by ten and rounded again, its 18 digits cut to 15 by the 16th, laid out.
inline std::string Format(long double value, char mark) {
  const ExtendedBits bits = x87::BitsOf(value);
  const std::uint64_t integerBit = std::uint64_t{1} << 63;
  if (bits.biasedExponent == 0) return "0";
  if (bits.biasedExponent == ExtendedMaxBiasedExponent) {
    if ((bits.significand & integerBit) == 0 || (bits.significand & ~integerBit) == 0) {
      return bits.negative ? "-INF" : "INF";
    }
    return "NAN";
  }
  if ((bits.significand & integerBit) == 0) return "NAN";  // an unnormal, which no arithmetic makes

  int e = (((bits.biasedExponent - ExtendedExponentBias) * 19728) >> 16) + 1;
  long double s = RoundToInteger(Scale(bits.negative ? -value : value, 18 - e));
  if (s >= 1e18L) {
    s /= 10.0L;
    ++e;
  } else if (s < 1e17L) {
    s *= 10.0L;
    --e;
  }
  std::uint64_t n = static_cast<std::uint64_t>(ToInt64(RoundToInteger(s)));
  std::string d18;
  for (int k = 0; k < 18; ++k, n /= 10) d18.insert(d18.begin(), static_cast<char>('0' + n % 10));
  std::string d = d18.substr(0, 15);
  if (d18[15] >= '5') {
    int k = 14;
    while (k >= 0 && d[k] == '9') d[k--] = '0';
    if (k < 0) {
      d = "1";
      ++e;
    } else {
      ++d[k];
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();

  std::string text = bits.negative ? "-" : "";
  const int count = static_cast<int>(d.size());
  if (e >= -3 && e <= 0) {
    text += "0";
    text += mark;
    text += std::string(-e, '0') + d;
  } else if (e >= 1 && e <= 15) {
    text += count <= e ? d + std::string(e - count, '0') : d.substr(0, e) + mark + d.substr(e);
  } else {
    text += d[0];
    if (count > 1) text += mark + d.substr(1);
    text += "E" + std::to_string(e - 1);
  }
  return text;
}

// The fault that the unit flagged, if any.
inline std::optional<TMathFault> FlaggedFault() {
  const std::uint16_t status = x87::ReadStatusWord();
  if (status & InvalidOperationFlag) return TMathFault::InvalidOperation;
  if (status & ZeroDivideFlag) return TMathFault::ZeroDivide;
  if (status & OverflowFlag) return TMathFault::Overflow;
  return std::nullopt;
}

// Runs `step` under MaskedCalcWord and returns the fault it flagged; the
// caller's word is back and the flags are clear.
template <typename Step>
std::optional<TMathFault> Masked(Step&& step) {
  const std::uint16_t callerWord = x87::ReadControlWord();
  x87::ClearExceptionFlags();
  x87::LoadControlWord(MaskedCalcWord);
  step();
  const std::optional<TMathFault> fault = FlaggedFault();
  x87::ClearExceptionFlags();
  x87::LoadControlWord(callerWord);
  return fault;
}

// The operand reduced to a double by the unit's narrowing store (to nearest,
// ties to even, gradual underflow); the overflow fault when the store
// overflows.
struct Rounded {
  double value;
  std::optional<TMathFault> fault;
};

inline Rounded Round(long double value) {
  double narrowed = 0.0;
  const auto fault = Masked([&] {
    long double kept = value;
    x87::KeepInOrder(kept);
    narrowed = static_cast<double>(kept);
    x87::PassThroughMemory(narrowed);  // stored, and so rounded, before the flags are read
  });
  return {narrowed, fault};
}

// first op second on the unit, the operands widened to long double; a
// division by zero comes out as the fault that the unit flags for it.
struct Computed {
  long double value;
  std::optional<TMathFault> fault;
};

inline Computed Compute(double first, TCalcOperation operation, double second) {
  long double result = 0.0L;
  const auto fault = Masked([&] {
    long double a = first;
    long double b = second;
    x87::KeepInOrder(a);
    x87::KeepInOrder(b);
    switch (operation) {
      case TCalcOperation::Somar:
        result = a + b;
        break;
      case TCalcOperation::Subtrair:
        result = a - b;
        break;
      case TCalcOperation::Multiplicar:
        result = a * b;
        break;
      case TCalcOperation::Dividir:
        result = a / b;
        break;
    }
    x87::KeepInOrder(result);
  });
  return {result, fault};
}

}  // namespace zarn::reference
