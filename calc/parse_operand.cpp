#include "parse_operand.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "integer_extended.h"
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

// A cursor over the text, in which a NUL byte reads as the end.
class Cursor {
public:
  explicit Cursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}
  char Peek() const { return at_ == end_ ? '\0' : *at_; }
  bool PeekDigit() const { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; }
  unsigned TakeDigit() { return static_cast<unsigned>(*at_++ - '0'); }
  void Skip() { ++at_; }
  void SkipSpaces() {
    while (Peek() == ' ') ++at_;
  }
  const char* Position() const { return at_; }

private:
  const char* at_;
  const char* end_;
};

// The largest A for which A × 10 + digit stays below 2^64 for every digit up
// to 5; for larger digits it must be one less.
constexpr std::uint64_t ExactLimit = std::numeric_limits<std::uint64_t>::max() / 10;
constexpr unsigned ExactLimitLastDigit = std::numeric_limits<std::uint64_t>::max() % 10;

bool StaysExact(std::uint64_t a, unsigned digit) {
  return a < ExactLimit || (a == ExactLimit && digit <= ExactLimitLastDigit);
}

// ---------------------------------------------------------------------------
// The conversion on the x87 unit under ConversionControlWord: the route of
// every text that the integer route below leaves to it.

// The mantissa accumulator A. While A × 10 + digit stays below 2^64 it is
// carried exactly in an integer, which gives the same value as the x87 steps
// would; from the first digit that leaves that range on, each step is an x87
// multiplication and addition, rounded to the extended format.
class Accumulator {
public:
  void Add(unsigned digit) {
    if (!onUnit_) {
      if (StaysExact(exact_, digit)) {
        exact_ = exact_ * 10 + digit;
        return;
      }
      value_ = static_cast<long double>(exact_);
      onUnit_ = true;
    }
    value_ *= 10.0L;
    value_ += static_cast<long double>(digit);
  }
  long double Value() const { return onUnit_ ? value_ : static_cast<long double>(exact_); }

private:
  std::uint64_t exact_ = 0;
  long double value_ = 0.0L;
  bool onUnit_ = false;
};

// Reads the notation and computes its value under the conversion word.
// Returns false when the text is not in the notation.
bool ReadNumber(std::string_view text, char mark, long double& value) {
  Cursor cursor(text);
  cursor.SkipSpaces();
  bool negative = false;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    negative = cursor.Peek() == '-';
    cursor.Skip();
  }

  const char* const mantissaStart = cursor.Position();
  Accumulator accumulator;
  while (cursor.PeekDigit()) accumulator.Add(cursor.TakeDigit());
  std::int64_t scale = 0;
  // Peek reads the end of the text as NUL, so a NUL mark must never match.
  if (mark != '\0' && cursor.Peek() == mark) {
    cursor.Skip();
    while (cursor.PeekDigit()) {
      accumulator.Add(cursor.TakeDigit());
      --scale;
    }
  }
  if (cursor.Position() == mantissaStart) return false;

  if (cursor.Peek() == 'E' || cursor.Peek() == 'e') {
    cursor.Skip();
    bool negativeExponent = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
      negativeExponent = cursor.Peek() == '-';
      cursor.Skip();
    }
    int exponent = 0;
    while (exponent < ExponentCap && cursor.PeekDigit()) {
      exponent = exponent * 10 + static_cast<int>(cursor.TakeDigit());
    }
    scale += negativeExponent ? -exponent : exponent;
  }

  cursor.SkipSpaces();
  if (cursor.Peek() != '\0') return false;

  long double a =
      ScaleByPowerOfTen(accumulator.Value(), static_cast<int>(std::max(scale, SmallestScale)));
  if (negative) a = -a;
  value = a;
  return true;
}

// Returns false when the text is not a number or overflows.
bool ConvertOnUnit(std::string_view text, char mark, long double& value) {
  const std::uint16_t callerWord = ReadControlWord();
  ClearExceptionFlags();
  LoadControlWord(ConversionControlWord);

  const bool inNotation = ReadNumber(text, mark, value);
  KeepInOrder(value);
  const bool faulted = (ReadStatusWord() & (OverflowFlag | InvalidOperationFlag)) != 0;

  ClearExceptionFlags();
  LoadControlWord(callerWord);
  return inNotation && !faulted;
}

#ifdef ZARN_INTEGER_EXTENDED
// ---------------------------------------------------------------------------
// The same steps in integers (integer_extended.h): the route of the texts of
// every day, which it reads without loading a control word or raising a flag.
// Exact only where no step can overflow or leave the normal range; every
// other text goes to the unit.

using integer_extended::Extended;
using integer_extended::Normalized;
using integer_extended::Rounded;
using integer_extended::Scaled;
using integer_extended::Uint128;

// A × 10, then + digit, each rounded. The significand times ten has 67 or 68
// bits, so three or four of them are rounded away.
Extended TimesTenPlus(Extended a, unsigned digit) {
  const Uint128 product = static_cast<Uint128>(a.significand) * 10;
  const unsigned dropped = (product >> 67) != 0 ? 4 : 3;
  auto significand = static_cast<std::uint64_t>(product >> dropped);
  int exponent = a.exponent + static_cast<int>(dropped);
  const unsigned rest = static_cast<unsigned>(product) & ((1u << dropped) - 1);
  const unsigned half = 1u << (dropped - 1);
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  // With a last place of 2^5 or coarser, half of it exceeds every digit. The
  // accumulator leaves the integer at 2^60 or more, so the exponent here is
  // never negative.
  if (exponent >= 5 || digit == 0) return {significand, exponent};
  return Rounded((static_cast<Uint128>(significand) << exponent) + digit, 0);
}

// Within these bounds a mantissa of at most IntegerRouteDigits digits stays
// below 10^4900 and its scaled value between 10^-4900 and 10^4900, far from
// both ends of the extended range: no step overflows or becomes subnormal.
constexpr std::int64_t IntegerRouteDigits = 4900;
constexpr std::int64_t IntegerRouteScale = 4900;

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

// The accumulator A in integers: exact while it fits, then rounded as the unit
// rounds it.
struct IntegerAccumulator {
  std::uint64_t exact = 0;
  Extended rounded = {0, 0};
  bool rounding = false;

  Extended Value() const { return rounding ? rounded : Normalized(exact); }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits into A and returns where it ends.
const char* ReadDigits(const char* at, const char* end, IntegerAccumulator& a) {
  if (!a.rounding) {
    std::uint64_t exact = a.exact;
    while (end - at >= 8 && exact < EightDigitLimit) {
      std::uint64_t chunk;
      std::memcpy(&chunk, at, sizeof chunk);
      if (!AreEightDigits(chunk)) break;
      exact = exact * 100000000 + EightDigitsValue(chunk);
      at += 8;
    }
    for (; at != end && IsDigit(*at); ++at) {
      const auto digit = static_cast<unsigned>(*at - '0');
      if (!StaysExact(exact, digit)) {
        a.rounded = Normalized(exact);
        a.rounding = true;
        break;
      }
      exact = exact * 10 + digit;
    }
    a.exact = exact;
    if (!a.rounding) return at;
  }
  Extended rounded = a.rounded;
  for (; at != end && IsDigit(*at); ++at) {
    // Far beyond the extended range the text goes to the unit anyway.
    if (rounded.exponent < 16384) rounded = TimesTenPlus(rounded, static_cast<unsigned>(*at - '0'));
  }
  a.rounded = rounded;
  return at;
}

enum class Route { Integers, Unit, NotANumber };

struct IntegerReading {
  bool negative = false;
  Extended value = {0, 0};
};

// Reads the notation, as ReadNumber does, and computes the value in integers
// when it lies within the bounds.
Route ReadInIntegers(std::string_view text, char mark, IntegerReading& reading) {
  Cursor cursor(text);
  cursor.SkipSpaces();
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    reading.negative = cursor.Peek() == '-';
    cursor.Skip();
  }

  const char* const end = text.data() + text.size();
  const char* const mantissaStart = cursor.Position();
  IntegerAccumulator accumulator;
  const char* at = ReadDigits(mantissaStart, end, accumulator);
  std::int64_t digits = at - mantissaStart;
  std::int64_t scale = 0;
  if (mark != '\0' && at != end && *at == mark) {
    const char* const fractionStart = at + 1;
    at = ReadDigits(fractionStart, end, accumulator);
    scale = -(at - fractionStart);
    digits -= scale;
  }
  cursor = Cursor(std::string_view(at, static_cast<std::size_t>(end - at)));
  if (at == mantissaStart) return Route::NotANumber;

  if (cursor.Peek() == 'E' || cursor.Peek() == 'e') {
    cursor.Skip();
    bool negativeExponent = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
      negativeExponent = cursor.Peek() == '-';
      cursor.Skip();
    }
    int exponent = 0;
    while (exponent < ExponentCap && cursor.PeekDigit()) {
      exponent = exponent * 10 + static_cast<int>(cursor.TakeDigit());
    }
    scale += negativeExponent ? -exponent : exponent;
  }

  cursor.SkipSpaces();
  if (cursor.Peek() != '\0') return Route::NotANumber;

  if (digits > IntegerRouteDigits || scale < -IntegerRouteScale ||
      digits + scale > IntegerRouteScale) {
    return Route::Unit;
  }
  reading.value = Scaled(accumulator.Value(), static_cast<int>(scale));
  return Route::Integers;
}

// The flags that the caller may have left, cleared as the unit route clears
// them; one read of the status word is cheaper than clearing.
void ClearFlagsLeftBefore() {
  constexpr std::uint16_t anyFlag = ExceptionFlags | StackFaultFlag | ErrorSummaryFlag;
  if ((ReadStatusWord() & anyFlag) != 0) ClearExceptionFlags();
}

long double ToLongDouble(const IntegerReading& reading) {
  const Extended& value = reading.value;
  std::uint16_t signAndExponent =
      value.significand == 0
          ? 0
          : static_cast<std::uint16_t>(value.exponent + 63 + integer_extended::ExponentBias);
  if (reading.negative) signAndExponent |= 0x8000;
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value.significand, sizeof value.significand);
  std::memcpy(bytes + 8, &signAndExponent, sizeof signAndExponent);
  // Loading the value is the first x87 instruction here; it must come after
  // the flags are cleared, or a pending unmasked one would trap on it.
  asm volatile("" : "+m"(bytes));
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}
#endif

}  // namespace

long double ParseOperand(std::string_view text) {
  const char mark = DecimalMark;
#ifdef ZARN_INTEGER_EXTENDED
  IntegerReading reading;
  switch (ReadInIntegers(text, mark, reading)) {
    case Route::Integers:
      ClearFlagsLeftBefore();
      return ToLongDouble(reading);
    case Route::NotANumber:
      ClearExceptionFlags();
      RaiseConvertError(text);
    case Route::Unit:
      break;
  }
#endif
  long double value = 0.0L;
  if (!ConvertOnUnit(text, mark, value)) RaiseConvertError(text);
  return value;
}

}  // namespace zarn
