#include "parse_operand.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "integer_extended.h"
#include "mantissa_steps.h"
#include "power_of_ten.h"

namespace zarn {
namespace {

// The exponent's digits are read only while their value stays below this cap.
constexpr int ExponentCap = 500;

// Below this decimal scale every value scales to zero.
constexpr std::int64_t SmallestScale = -5120;

[[noreturn]] void RaiseConvertError(std::string_view text) {
  constexpr std::string_view tail = "' is not a valid floating point value";
  std::string message;
  message.reserve(1 + text.size() + tail.size());
  message.append(1, '\'').append(text).append(tail);
  throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

#ifdef ZARN_INTEGER_EXTENDED
using integer_extended::Extended;
using integer_extended::Normalized;
using integer_extended::Scaled;
#endif

// What the one pass over the text records. The mantissa accumulator A is
// carried exactly in `exact` while A × 10 + digit stays below 2^64, which gives
// what the x87 steps would (without 128-bit integers, not at all); the digits
// from `unitDigits` (null when there are none) to `mantissaEnd`, the mark
// among them, are those beyond, which the unit route accumulates itself and
// the integer route already has in `rounded`.
struct Reading {
  bool negative = false;
  std::int64_t digits = 0;  // in the mantissa
  std::int64_t scale = 0;   // the exponent minus the count of fraction digits
  std::uint64_t exact = 0;
  const char* unitDigits = nullptr;
  const char* mantissaEnd = nullptr;
#ifdef ZARN_INTEGER_EXTENDED
  Extended rounded = {0, 0};

  Extended Mantissa() const { return unitDigits == nullptr ? Normalized(exact) : rounded; }
#endif
};

#ifdef ZARN_INTEGER_EXTENDED
// The largest A for which A × 10 + digit stays below 2^64 for every digit up
// to 5; for larger digits it must be one less.
constexpr std::uint64_t ExactLimit = std::numeric_limits<std::uint64_t>::max() / 10;
constexpr unsigned ExactLimitLastDigit = std::numeric_limits<std::uint64_t>::max() % 10;

bool StaysExact(std::uint64_t a, unsigned digit) {
  return a < ExactLimit || (a == ExactLimit && digit <= ExactLimitLastDigit);
}

// Eight digit characters, first one lowest in the word, as their value.
std::uint64_t EightDigitsValue(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;  // each byte its digit d0…d7
  // Each even byte 10 × d(2i) + d(2i+1), then each even 16-bit lane 100 × its
  // pair + the next pair, then the two 4-digit groups; no lane carries over.
  chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FF;
  chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFF;
  return (chunk & 0xFFFF) * 10000 + (chunk >> 32);
}

bool AreEightDigits(std::uint64_t chunk) {
  // Every high nibble 3, and every low nibble at most 9 (plus 6 stays in it).
  constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t threes = 0x3030303030303030;
  return (chunk & highNibbles) == threes && ((chunk + 0x0606060606060606) & highNibbles) == threes;
}

// Below this A, A × 10^8 + any eight digits stays below 2^64.
constexpr std::uint64_t EightDigitLimit =
    (std::numeric_limits<std::uint64_t>::max() - 99999999) / 100000000;

// Where the run of digits from `at` ends.
const char* SkipDigits(const char* at, const char* end) {
  while (end - at >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    if (!AreEightDigits(chunk)) break;
    at += 8;
  }
  while (at != end && IsDigit(*at)) ++at;
  return at;
}

// A after `count` more digits, once digits no longer change it.
Extended TimesTenToThe(Extended a, std::int64_t count) {
  // Far beyond the extended range the text goes to the unit anyway.
  constexpr int beyondRange = 16384;
  for (; count >= 3 && a.exponent < beyondRange; count -= 3) a = mantissa_steps::TimesThousand(a);
  for (; count > 0 && a.exponent < beyondRange; --count) a = mantissa_steps::TimesTen(a);
  return a;
}

// A after the digits from `at` to `end` once it has left the exact integers;
// out of line, as few texts get here.
[[gnu::noinline]] Extended ReadBeyondExact(const char* at, const char* end, Extended a) {
  for (; at != end && a.exponent < mantissa_steps::DigitsVanishFrom; ++at) {
    a = mantissa_steps::TimesTenPlus(a, static_cast<unsigned>(*at - '0'));
  }
  return TimesTenToThe(a, end - at);
}

// Reads digits into the exact A while it stays exact, and returns where it
// stopped: at the end of the run, or at the first digit that A cannot take.
[[gnu::always_inline]] inline const char* ReadExactDigits(const char* at, const char* end,
                                                          std::uint64_t& a) {
  std::uint64_t exact = a;
  while (end - at >= 8 && exact < EightDigitLimit) {
    std::uint64_t chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    if (!AreEightDigits(chunk)) break;
    exact = exact * 100000000 + EightDigitsValue(chunk);
    at += 8;
  }
  for (; at != end && IsDigit(*at); ++at) {
    const auto digit = static_cast<unsigned>(*at - '0');
    if (!StaysExact(exact, digit)) break;
    exact = exact * 10 + digit;
  }
  a = exact;
  return at;
}

// Reads a run of digits into A and returns where it ends.
[[gnu::always_inline]] inline const char* ReadDigits(const char* at, const char* end, Reading& r) {
  if (r.unitDigits == nullptr) {
    at = ReadExactDigits(at, end, r.exact);
    if (at == end || !IsDigit(*at)) return at;
    r.unitDigits = at;
    r.rounded = Normalized(r.exact);
  }
  const char* const runEnd = SkipDigits(at, end);
  r.rounded = ReadBeyondExact(at, runEnd, r.rounded);
  return runEnd;
}
#else
// Without 128-bit integers every digit is left to the unit.
const char* ReadDigits(const char* at, const char* end, Reading& r) {
  if (r.unitDigits == nullptr) r.unitDigits = at;
  while (at != end && IsDigit(*at)) ++at;
  return at;
}
#endif

// Reads the notation, accumulating the mantissa on the way. Returns false when
// the text is not in it. A NUL byte reads as the end.
[[gnu::always_inline]] inline bool ReadNotation(std::string_view text, char mark, Reading& r) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto is = [&](char c) { return at != end && *at == c; };

  while (is(' ')) ++at;
  if (is('+') || is('-')) r.negative = *at++ == '-';

  const char* const mantissaStart = at;
  at = ReadDigits(at, end, r);
  std::int64_t digits = at - mantissaStart;
  std::int64_t scale = 0;
  if (mark != '\0' && is(mark)) {  // a NUL mark would match the end
    const char* const fractionStart = ++at;
    at = ReadDigits(at, end, r);
    scale = -(at - fractionStart);
    digits -= scale;
  }
  if (at == mantissaStart) return false;
  r.mantissaEnd = at;

  if (is('E') || is('e')) {
    ++at;
    bool negativeExponent = false;
    if (is('+') || is('-')) negativeExponent = *at++ == '-';
    int exponent = 0;
    while (exponent < ExponentCap && at != end && IsDigit(*at)) {
      exponent = exponent * 10 + (*at++ - '0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  r.digits = digits;
  r.scale = scale;

  while (is(' ')) ++at;
  return at == end || *at == '\0';
}

// ---------------------------------------------------------------------------
// The conversion on the x87 unit under ConversionControlWord: the route of
// every text that the integer route leaves to it. Returns false when a step
// overflows or is invalid.
bool ConvertOnUnit(Reading r, long double& value) {
  const std::uint16_t callerWord = ReadControlWord();
  ClearExceptionFlags();
  LoadControlWord(ConversionControlWord);

  // The reading may sit in registers: passing it through memory here keeps
  // the compiler from converting it before the word is loaded.
  asm volatile("" : "+m"(r));
  long double a = static_cast<long double>(r.exact);
  const char* const from = r.unitDigits != nullptr ? r.unitDigits : r.mantissaEnd;
  for (const char* at = from; at != r.mantissaEnd; ++at) {
    if (!IsDigit(*at)) continue;  // the mark
    a *= 10.0L;
    a += static_cast<long double>(*at - '0');
  }
  a = ScaleByPowerOfTen(a, static_cast<int>(std::max(r.scale, SmallestScale)));
  if (r.negative) a = -a;
  KeepInOrder(a);
  const bool faulted = (ReadStatusWord() & (OverflowFlag | InvalidOperationFlag)) != 0;

  ClearExceptionFlags();
  LoadControlWord(callerWord);
  value = a;
  return !faulted;
}

#ifdef ZARN_INTEGER_EXTENDED
// ---------------------------------------------------------------------------
// The same steps in integers (integer_extended.h): the route of the texts of
// every day, which it finishes without loading a control word or raising a
// flag. Exact only where no step can overflow or leave the normal range; every
// other text goes to the unit.

// Within these bounds a mantissa of at most IntegerRouteDigits digits stays
// below 10^4900 and its scaled value between 10^-4900 and 10^4900, far from
// both ends of the extended range: no step overflows or becomes subnormal.
constexpr std::int64_t IntegerRouteDigits = 4900;
constexpr std::int64_t IntegerRouteScale = 4900;

bool WithinIntegerRoute(const Reading& r) {
  return r.digits <= IntegerRouteDigits && r.scale >= -IntegerRouteScale &&
         r.digits + r.scale <= IntegerRouteScale;
}

// The flags that the caller may have left, cleared as the unit route clears
// them; one read of the status word is cheaper than clearing.
void ClearFlagsLeftBefore() {
  constexpr std::uint16_t anyFlag = ExceptionFlags | StackFaultFlag | ErrorSummaryFlag;
  if ((ReadStatusWord() & anyFlag) != 0) ClearExceptionFlags();
}

#endif

// The texts that the integer route leaves to the unit; out of line, as few
// texts get here. It reads the text again, so that the first reading never
// leaves the registers on the way of every other text.
[[gnu::noinline]] ExtendedBits ConvertOnUnitOrRefuse(std::string_view text, char mark) {
  Reading reading;
  ReadNotation(text, mark, reading);
  long double value = 0.0L;
  if (!ConvertOnUnit(reading, value)) RaiseConvertError(text);
  return BitsOf(value);
}

#ifdef ZARN_INTEGER_EXTENDED
// The scaling, kept apart from the reading, whose registers it would take.
[[gnu::noinline]] Extended ScaledApart(Extended a, int n) { return Scaled(a, n); }
#endif

[[noreturn, gnu::noinline, gnu::cold]] void RefuseText(std::string_view text) {
  ClearExceptionFlags();
  RaiseConvertError(text);
}

}  // namespace

ExtendedBits ParseOperandBits(std::string_view text) {
  const char mark = DecimalMark;
  Reading reading;
  if (!ReadNotation(text, mark, reading)) RefuseText(text);
#ifdef ZARN_INTEGER_EXTENDED
  if (WithinIntegerRoute(reading)) {
    const Extended mantissa = reading.Mantissa();
    const Extended value =
        reading.scale == 0 ? mantissa : ScaledApart(mantissa, static_cast<int>(reading.scale));
    ClearFlagsLeftBefore();
    return integer_extended::BitsOf(reading.negative, value);
  }
#endif
  return ConvertOnUnitOrRefuse(text, mark);
}

long double ParseOperand(std::string_view text) { return ToLongDouble(ParseOperandBits(text)); }

}  // namespace zarn
