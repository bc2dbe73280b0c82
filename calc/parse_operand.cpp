#include "parse_operand.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decimal_mark.h"
#include "errors.h"
#include "fpu.h"
#include "integer_extended.h"
#include "mantissa_steps.h"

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

// What a reading of the notation records besides the mantissa's value.
struct Notation {
  // 0 or 1, a whole word: a flag stored as a byte would be read back as part
  // of a word, which waits for the store.
  std::uint64_t negative = 0;
  std::int64_t digits = 0;  // in the mantissa
  std::int64_t scale = 0;   // the exponent minus the count of fraction digits
  const char* mantissaStart = nullptr;
  const char* mantissaEnd = nullptr;  // the mark among the digits, if any
};

// Reads the notation, handing each run of mantissa digits to `accumulate`
// (the run's start and the text's end; it returns where the run ends).
// Returns false when the text is not in the notation. A NUL byte reads as the
// end.
template <typename Accumulate>
[[gnu::always_inline]] inline bool ReadNotation(std::string_view text, char mark, Notation& n,
                                                Accumulate&& accumulate) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto is = [&](char c) { return at != end && *at == c; };

  while (is(' ')) ++at;
  if (is('+') || is('-')) n.negative = *at++ == '-' ? 1 : 0;

  const char* const mantissaStart = at;
  at = accumulate(at, end);
  std::int64_t digits = at - mantissaStart;
  std::int64_t scale = 0;
  if (mark != '\0' && is(mark)) {  // a NUL mark would match the end
    const char* const fractionStart = ++at;
    at = accumulate(at, end);
    scale = -(at - fractionStart);
    digits -= scale;
  }
  if (at == mantissaStart) return false;
  n.mantissaStart = mantissaStart;
  n.mantissaEnd = at;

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
  n.digits = digits;
  n.scale = scale;

  while (is(' ')) ++at;
  return at == end || *at == '\0';
}

// Eight characters as one word, the first one in the lowest byte, whatever
// the processor's byte order.
std::uint64_t EightCharacters(const char* at) {
  std::uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  if constexpr (std::endian::native == std::endian::big) chunk = __builtin_bswap64(chunk);
  return chunk;
}

bool AreEightDigits(std::uint64_t chunk) {
  // Every high nibble 3, and every low nibble at most 9 (plus 6 stays in it).
  constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t threes = 0x3030303030303030;
  return (chunk & highNibbles) == threes && ((chunk + 0x0606060606060606) & highNibbles) == threes;
}

const char* SkipDigits(const char* at, const char* end) {
  while (end - at >= 8) {
    if (!AreEightDigits(EightCharacters(at))) break;
    at += 8;
  }
  while (at != end && IsDigit(*at)) ++at;
  return at;
}

// ---------------------------------------------------------------------------
// The steps in integers (integer_extended.h, mantissa_steps.h), with the
// roundings that ConversionControlWord asks for: no control word is loaded and
// no flag raised. The texts of every day take a lean route, on which no step
// can overflow or leave the normal range; every other number takes the steps
// on the whole extended grid.
using integer_extended::Extended;
using integer_extended::Normalized;

// Within these bounds a mantissa of at most IntegerRouteDigits digits stays
// below 10^4900 and its scaled value between 10^-4900 and 10^4900, far from
// both ends of the extended range: no step overflows or becomes subnormal.
constexpr std::int64_t IntegerRouteDigits = 4900;
constexpr std::int64_t IntegerRouteScale = 4900;

bool WithinIntegerRoute(const Notation& n) {
  return n.digits <= IntegerRouteDigits && n.scale >= -IntegerRouteScale &&
         n.digits + n.scale <= IntegerRouteScale;
}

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

// Below this A, A × 10^8 + any eight digits stays below 2^64.
constexpr std::uint64_t EightDigitLimit =
    (std::numeric_limits<std::uint64_t>::max() - 99999999) / 100000000;

// A after `count` more digits, once digits no longer change it.
Extended TimesTenToThe(Extended a, std::int64_t count) {
  // Far beyond the extended range: A has overflowed, and the text fails.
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

// The mantissa accumulator A: carried exactly in `exact` while A × 10 + digit
// stays below 2^64, which gives what the x87 steps would; beyond, in
// `rounded`.
struct Accumulator {
  std::uint64_t exact = 0;
  bool beyondExact = false;
  Extended rounded = {0, 0};

  Extended Value() const { return beyondExact ? rounded : Normalized(exact); }

  // Reads a run of digits into A and returns where it ends.
  [[gnu::always_inline]] const char* operator()(const char* at, const char* end) {
    if (!beyondExact) {
      std::uint64_t a = exact;
      while (end - at >= 8 && a < EightDigitLimit) {
        const std::uint64_t chunk = EightCharacters(at);
        if (!AreEightDigits(chunk)) break;
        a = a * 100000000 + EightDigitsValue(chunk);
        at += 8;
      }
      for (; at != end && IsDigit(*at); ++at) {
        const auto digit = static_cast<unsigned>(*at - '0');
        if (!StaysExact(a, digit)) break;
        a = a * 10 + digit;
      }
      exact = a;
      if (at == end || !IsDigit(*at)) return at;
      beyondExact = true;
      rounded = Normalized(a);
    }
    const char* const runEnd = SkipDigits(at, end);
    rounded = ReadBeyondExact(at, runEnd, rounded);
    return runEnd;
  }
};

// The scaling, kept apart from the reading, whose registers it would take,
// but for the one division (by 10 to 10^31) of the fractions of every day.
[[gnu::noinline]] Extended ScaledApart(Extended a, int n) { return integer_extended::Scaled(a, n); }

Extended ScaledBy(Extended a, std::int64_t n) {
  if (n == 0) return a;
  if (n > -32 && n < 0) return integer_extended::Scaled(a, static_cast<int>(n));
  return ScaledApart(a, static_cast<int>(n));
}

// The flags that the caller may have left, cleared as every way out of the
// conversion clears them; on the x87 unit one read of the status word is
// cheaper than clearing.
void ClearFlagsLeftBefore() {
  constexpr std::uint16_t anyFlag = ExceptionFlags | StackFaultFlag | ErrorSummaryFlag;
  if ((ReadStatusWord() & anyFlag) != 0) ClearExceptionFlags();
}

[[noreturn, gnu::noinline]] void Refuse(std::string_view text) {
  ClearExceptionFlags();
  RaiseConvertError(text);
}

// Every number beyond the lean route's bounds: a mantissa of any length, a
// scale of any size. Out of line, as few texts get here; the reading is
// passed in registers, as its address would keep it in memory for all texts.
[[gnu::noinline]] ExtendedBits ScaledOnGrid(std::string_view text, std::uint64_t negative,
                                            std::int64_t scale, Extended mantissa) {
  // An accumulator that overflowed fails the text, whatever the scaling
  // would make of it.
  if (integer_extended::Overflowed(mantissa)) Refuse(text);
  ClearFlagsLeftBefore();
  if (scale <= SmallestScale) return {negative != 0, 0, 0};
  const Extended value = integer_extended::ScaledOnGrid(mantissa, static_cast<int>(scale));
  if (integer_extended::Overflowed(value)) Refuse(text);
  return integer_extended::EncodingOf(negative != 0, value);
}

}  // namespace

ExtendedBits ParseOperand(std::string_view text) {
  const char mark = DecimalMark;
  Notation notation;
  Accumulator a;
  if (!ReadNotation(text, mark, notation, a)) Refuse(text);
  const Extended mantissa = a.Value();
  if (!WithinIntegerRoute(notation)) {
    return ScaledOnGrid(text, notation.negative, notation.scale, mantissa);
  }
  const Extended value = ScaledBy(mantissa, notation.scale);
  // The encoding is put together after the status word is read: built
  // before, it would go through memory around that read.
  ClearFlagsLeftBefore();
  return integer_extended::BitsOf(notation.negative != 0, value);
}

}  // namespace zarn
