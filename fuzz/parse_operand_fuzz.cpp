// ParseOperand on arbitrary bytes.
//
// Input: byte 0 is DecimalMark (any byte); byte 1 picks the caller's control
// word (its low six bits are the exception masks, its top two the rounding
// mode, so "2" is CalcControlWord and "?" masks everything); the rest is the
// operand text.
//
// Properties: the value is finite and canonical, or EConvertError comes out
// with the whole text in its message; the caller's control word is back and
// every flag is clear; the result does not depend on the caller's word; the
// text is accepted only when it is in the notation, read here independently,
// and a modest number in the notation is always accepted; the value, or the
// refusal, is bit for bit what the plain steps on the unit give
// (x87_reference.h); the software unit gives what the x87 unit gives.
#include <cstdint>
#include <string>
#include <string_view>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "outcome.h"
#include "parse_operand.h"
#include "software_unit_twin.h"
#include "unit_check.h"
#include "unit_state.h"
#include "x87_long_double.h"
#include "x87_reference.h"

namespace zarn::fuzz {
namespace {

// What the notation says about a text, read without the code under test: a
// second reading of the notation on purpose, apart from parse_operand.cpp and
// from x87_reference.h, so that a fault in one cannot hide in the others.
struct Reading {
  bool inNotation = false;
  bool negative = false;
  bool zeroMantissa = true;
  long significantDigits = 0;  // from the first nonzero mantissa digit on
  long order = 0;              // the value is below 10^order and at least 10^(order-1)
  long scale = 0;              // exponent minus the count of fraction digits
};

Reading Read(std::string_view text, char mark) {
  text = text.substr(0, text.find('\0'));  // a NUL ends the text
  std::size_t i = 0;
  const auto at = [&](char c) { return i < text.size() && text[i] == c; };
  const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  Reading r;
  while (at(' ')) ++i;
  if (at('+') || at('-')) r.negative = text[i++] == '-';
  const std::size_t mantissa = i;
  for (; digit(); ++i) {
    if (text[i] != '0') r.zeroMantissa = false;
    if (!r.zeroMantissa) ++r.significantDigits, ++r.order;
  }
  if (at(mark)) {
    ++i;
    for (; digit(); ++i) {
      --r.scale;
      if (text[i] != '0') r.zeroMantissa = false;
      if (r.zeroMantissa)
        --r.order;
      else
        ++r.significantDigits;
    }
  }
  if (i == mantissa) return r;
  if (at('E') || at('e')) {
    ++i;
    bool negativeExponent = false;
    if (at('+') || at('-')) negativeExponent = text[i++] == '-';
    long exponent = 0;
    for (; exponent < 500 && digit(); ++i) exponent = exponent * 10 + (text[i] - '0');
    if (negativeExponent) exponent = -exponent;
    r.scale += exponent;
    r.order += exponent;
  }
  while (at(' ')) ++i;
  r.inNotation = i == text.size();
  return r;
}

// Flags of the exceptions that `word` masks: a caller may leave them set.
void RaiseMaskedFlags(std::uint16_t word) {
  std::uint16_t environment[14];
  asm volatile("fnstenv %0" : "=m"(environment)::"memory");
  environment[2] |= word & ExceptionFlags;
  asm volatile("fldenv %0" ::"m"(environment) : "memory");
}

struct Outcome {
  bool accepted;
  ExtendedBits bits;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Parse(std::string_view text, std::uint16_t callerWord) {
  ResetFloatingPoint();
  LoadControlWord(callerWord);
  RaiseMaskedFlags(callerWord);
  Outcome outcome{false, {}};
  try {
    outcome = {true, ParseOperand(text)};
  } catch (const EConvertError& error) {
    const std::string expected = "'" + std::string(text) + "' is not a valid floating point value";
    if (error.Message() != expected) Fail("the message does not quote the whole text", text);
  } catch (...) {
    Fail("an error other than EConvertError", text);
  }
  // Read before any other x87 instruction can run under the caller's word.
  const test::UnitWords unit = test::ReadUnitWords();
  ResetFloatingPoint();
  if (unit.control != callerWord) Fail("the caller's control word is not back", text);
  if ((unit.status & test::AllFlags) != 0) Fail("an exception flag is left set", text);
  if (unit.tags != test::EmptyTagWord) Fail("the register stack is not empty", text);
  return outcome;
}

void Check(std::string_view text, std::uint16_t callerWord, char mark) {
  DecimalMark = mark;
  const Outcome outcome = Parse(text, callerWord);
  if (Parse(text, CalcControlWord) != outcome)
    Fail("the caller's control word changed the result", text);
  if (ParseOutcome(text, mark) != zarn_software_twin::ParseOutcome(text, mark)) {
    Fail("the software unit differs from the x87 unit", text);
  }
  long double plain = 0.0L;
  const bool plainAccepted = reference::Parse(text, mark, plain);
  if (outcome != Outcome{plainAccepted, plainAccepted ? x87::BitsOf(plain) : ExtendedBits{}})
    Fail("the value is not the plain procedure's", text);

  const Reading reading = Read(text, mark);
  if (!reading.inNotation) {
    if (outcome.accepted) Fail("accepted a text outside the notation", text);
    return;
  }
  const bool modest =
      reading.zeroMantissa || (reading.significantDigits <= 4900 && reading.order <= 4931);
  if (!outcome.accepted) {
    if (modest) Fail("refused a number well inside the extended range", text);
    return;
  }
  const ExtendedBits& bits = outcome.bits;
  if (bits.biasedExponent == ExtendedMaxBiasedExponent) Fail("not finite", text);
  const bool integerBit = (bits.significand >> 63) != 0;
  if ((bits.biasedExponent != 0) != integerBit) Fail("not canonical", text);
  if (bits.negative != reading.negative) Fail("the sign is not the text's", text);
  const bool zero = bits.biasedExponent == 0 && bits.significand == 0;
  if (reading.zeroMantissa && !zero) Fail("a zero mantissa gave a nonzero value", text);
  if (!reading.zeroMantissa && reading.scale > -5120 && reading.order >= -4930 && zero) {
    Fail("a normal-sized number gave zero", text);
  }
}

}  // namespace
}  // namespace zarn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zarn;
  if (size < 2) return 0;
  const char mark = static_cast<char>(data[0]);
  const std::uint16_t callerWord =
      static_cast<std::uint16_t>(0x1300 | (data[1] & ExceptionFlags) | ((data[1] >> 6) << 10));
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::Check(text, callerWord, mark);

  // Another mark reads the same as "." when it has no other role in the text.
  const std::string_view roles(" +-.0123456789Ee", 17);  // with NUL
  if (roles.find(mark) == std::string_view::npos && text.find('.') == std::string_view::npos) {
    std::string dotted(text);
    for (char& c : dotted) {
      if (c == mark) c = '.';
    }
    DecimalMark = mark;
    const auto withMark = fuzz::Parse(text, CalcControlWord);
    DecimalMark = '.';
    if (fuzz::Parse(dotted, CalcControlWord) != withMark) {
      fuzz::Fail("the decimal mark reads differently from \".\"", text);
    }
  }
  return 0;
}
