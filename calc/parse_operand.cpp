#include "parse_operand.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "power_of_ten.h"

namespace zarn {
namespace {

// The exponent's digits are read only while their value stays below this cap.
constexpr int ExponentCap = 500;

// Below this decimal scale every value scales to zero.
constexpr std::int64_t SmallestScale = -5120;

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

// The mantissa accumulator A. While A × 10 + digit stays below 2^64 it is
// carried exactly in an integer, which gives the same value as the x87 steps
// would; from the first digit that leaves that range on, each step is an x87
// multiplication and addition, rounded to the extended format.
class Accumulator {
public:
  void Add(unsigned digit) {
    if (!onUnit_) {
      if (exact_ <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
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

  long double a = ScaleByPowerOfTen(accumulator.Value(),
                                    static_cast<int>(std::max(scale, SmallestScale)));
  if (negative) a = -a;
  value = a;
  return true;
}

}  // namespace

long double ParseOperand(std::string_view text) {
  const char mark = DecimalMark;
  const std::uint16_t callerWord = ReadControlWord();
  ClearExceptionFlags();
  LoadControlWord(ConversionControlWord);

  long double value = 0.0L;
  const bool inNotation = ReadNumber(text, mark, value);
  KeepInOrder(value);
  const bool faulted = (ReadStatusWord() & (OverflowFlag | InvalidOperationFlag)) != 0;

  ClearExceptionFlags();
  LoadControlWord(callerWord);
  if (!inNotation || faulted) {
    constexpr std::string_view tail = "' is not a valid floating point value";
    std::string message;
    message.reserve(1 + text.size() + tail.size());
    message.append(1, '\'').append(text).append(tail);
    throw EConvertError(std::move(message));
  }
  return value;
}

}  // namespace zarn
