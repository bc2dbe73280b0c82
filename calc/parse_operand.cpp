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
#include "short_quotient.h"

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

// A digit's value, and above 9 for every other character: below '0' the
// subtraction wraps round. Taken once from the byte, it serves as the test
// and as the value.
unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

bool IsDigit(char c) { return DigitValue(c) <= 9; }

// What a reading of the notation records besides the mantissa's value.
struct Notation {
  // 0 or 1, a whole word: a flag stored as a byte would be read back as part
  // of a word, which waits for the store.
  std::uint64_t negative = 0;
  std::int64_t digits = 0;  // in the mantissa
  std::int64_t scale = 0;   // the exponent minus the count of fraction digits
};

// Reads what follows the mantissa: an exponent, added to `scale`, and
// spaces. Returns whether the text ends there (a NUL byte reads as the end).
[[gnu::always_inline]] inline bool ReadNotationEnd(const char* at, const char* end,
                                                   std::int64_t& scale) {
  const auto is = [&](char c) { return at != end && *at == c; };
  if (is('E') || is('e')) {
    ++at;
    // Which sign it is, without a branch: in texts such as "%.17g" prints it
    // is as good as random, and the scaling no longer branches on it either.
    const char sign = at != end ? *at : '\0';
    at += sign == '-' || sign == '+' ? 1 : 0;
    const int negative = sign == '-' ? 1 : 0;
    int exponent = 0;
    const auto readDigit = [&] {
      if (at == end) return false;
      const unsigned digit = DigitValue(*at);
      if (digit > 9) return false;
      exponent = exponent * 10 + static_cast<int>(digit);
      ++at;
      return true;
    };
    // Three digits stay below 1000, so the cap can stop the reading only
    // from the fourth digit on.
    if (readDigit() && readDigit() && readDigit()) {
      while (exponent < ExponentCap && readDigit()) {
      }
    }
    // -exponent for a negative one, as g++ makes a branch of a choice:
    // x ^ -1 + 1 = -x, x ^ 0 + 0 = x.
    scale += (exponent ^ -negative) + negative;
  }
  while (is(' ')) ++at;
  return at == end || *at == '\0';
}

// Reads the notation, handing each run of mantissa digits to `accumulate`
// (the run's start, the text's end and whether it is the first run; it
// returns where the run ends).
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
  at = accumulate(at, end, true);
  std::int64_t digits = at - mantissaStart;
  std::int64_t scale = 0;
  if (mark != '\0' && is(mark)) {  // a NUL mark would match the end
    const char* const fractionStart = ++at;
    at = accumulate(at, end, false);
    scale = -(at - fractionStart);
    digits -= scale;
  }
  if (at == mantissaStart) return false;

  n.digits = digits;
  n.scale = scale;
  return ReadNotationEnd(at, end, n.scale);
}

// Eight characters as one word, the first one in the lowest byte, whatever
// the processor's byte order.
std::uint64_t EightCharacters(const char* at) {
  std::uint64_t chunk;
  std::memcpy(&chunk, at, sizeof chunk);
  if constexpr (std::endian::native == std::endian::big) chunk = __builtin_bswap64(chunk);
  return chunk;
}

// Eight characters at once, as the bytes of one word with the first
// character in the lowest byte: the SWAR digit reading ("SIMD within a
// register") of fast_float and Daniel Lemire's work on fast number parsing.

// Eight bytes d0…d7 of values 0 to 9, first one lowest in the word, as the
// number d0 d1 … d7.
std::uint64_t DigitBytesValue(std::uint64_t digits) {
  // Each even byte 10 × d(2i) + d(2i+1), then each even 16-bit lane 100 × its
  // pair + the next pair, then the two 4-digit groups; no lane carries over.
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
  return (digits & 0xFFFF) * 10000 + (digits >> 32);
}

constexpr std::uint64_t Zeros = 0x3030303030303030;  // '0' in every byte

std::uint64_t EightDigitsValue(std::uint64_t chunk) { return DigitBytesValue(chunk - Zeros); }

// Zero when all eight characters are digits; otherwise the lowest byte with
// its top bit set is the first character that is no digit. Below '0' the
// subtraction sets that bit, above '9' the addition (of 0x46, which takes
// 0x3A to 0x80), and from 0xBA on, where the addition wraps, the subtraction
// again. The digits below that byte neither carry nor borrow; the bytes above
// it may be marked whatever they hold, so only the lowest mark counts.
std::uint64_t OtherCharacters(std::uint64_t chunk) {
  return ((chunk + 0x4646464646464646) | (chunk - Zeros)) & 0x8080808080808080;
}

// The first `count` characters of the chunk, all digits, as their number, for
// count from 0 to 7. The subtraction may borrow from the bytes from `count`
// on, which the shift drops; the bytes shifted in are zeros, leading digits 0.
std::uint64_t LeadingDigitsValue(std::uint64_t chunk, int count) {
  const std::uint64_t digits = chunk - Zeros;
  return DigitBytesValue((digits << (56 - 8 * count)) << 8);
}

constexpr std::uint64_t PowersOfTenBelowEight[8] = {1,     10,     100,     1000,
                                                    10000, 100000, 1000000, 10000000};

const char* SkipDigits(const char* at, const char* end) {
  while (end - at >= 8) {
    const std::uint64_t others = OtherCharacters(EightCharacters(at));
    if (others != 0) return at + std::countr_zero(others) / 8;
    at += 8;
  }
  while (at != end && IsDigit(*at)) ++at;
  return at;
}

// ---------------------------------------------------------------------------
// The steps in integers (integer_extended.h, mantissa_steps.h), with the
// roundings that ConversionControlWord asks for: no control word is loaded and
// no flag raised. Everyday texts take a lean route, on which no step can
// overflow or leave the normal range; every other number takes the steps on
// the whole extended grid.
using integer_extended::Extended;
using integer_extended::Normalized;

// Within these bounds a mantissa of at most IntegerRouteDigits digits stays
// below 10^4900 and its scaled value between 10^-4900 and 10^4900, far from
// both ends of the extended range: no step overflows or becomes subnormal.
constexpr std::int64_t IntegerRouteDigits = 4900;
constexpr std::int64_t IntegerRouteScale = 4900;

// The three bounds as one test, so that the common way runs straight on.
bool WithinIntegerRoute(const Notation& n) {
  const bool digitsWithin = n.digits <= IntegerRouteDigits;
  // scale ≥ −IntegerRouteScale and digits + scale ≤ IntegerRouteScale in one
  // comparison of scale + IntegerRouteScale, which wraps round below 0. The
  // bound wraps round too for more than 2 × IntegerRouteScale digits, which
  // digitsWithin refuses.
  const bool scaleWithin = static_cast<std::uint64_t>(n.scale + IntegerRouteScale) <=
                           static_cast<std::uint64_t>(2 * IntegerRouteScale - n.digits);
  return digitsWithin & scaleWithin;
}

// The largest A for which A × 10 + digit stays below 2^64 for every digit up
// to 5; for larger digits it must be one less.
constexpr std::uint64_t ExactLimit = std::numeric_limits<std::uint64_t>::max() / 10;
constexpr unsigned ExactLimitLastDigit = std::numeric_limits<std::uint64_t>::max() % 10;

bool StaysExact(std::uint64_t a, unsigned digit) {
  // Nearly every A lies below the limit: that way runs straight on, and only
  // an A at the limit or above has its digit looked at.
  if (a < ExactLimit) [[likely]]
    return true;
  return a == ExactLimit && digit <= ExactLimitLastDigit;
}

// Below this A, A × 10^8 + any eight digits stays below 2^64.
constexpr std::uint64_t EightDigitLimit =
    (std::numeric_limits<std::uint64_t>::max() - 99999999) / 100000000;

// A × 10 once for each of `count` more digits, which no longer change it.
Extended TimesTenForEachDigit(Extended a, std::int64_t count) {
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
    a = mantissa_steps::TimesTenPlus(a, DigitValue(*at));
  }
  return TimesTenForEachDigit(a, end - at);
}

// The mantissa accumulator A: carried exactly in `exact` while A × 10 + digit
// stays below 2^64, which gives what the x87 steps would; beyond, in
// `rounded`.
struct Accumulator {
  std::uint64_t exact = 0;
  bool beyondExact = false;
  Extended rounded = {0, 0};

  Extended Value() const {
    if (beyondExact) [[unlikely]]
      return rounded;
    return Normalized(exact);
  }

  // Reads a run of digits into A and returns where it ends; `firstRun` for
  // the mantissa's first run, the integer digits.
  [[gnu::always_inline]] const char* operator()(const char* at, const char* end, bool firstRun) {
    if (!beyondExact) {
      std::uint64_t a = exact;
      // A first run of one digit, as scientific notation and fractions
      // below 1 write it ("1.5e-7", "0.25"), is taken before the eight
      // characters are looked at.
      if (firstRun && end - at >= 2 && IsDigit(at[0]) && !IsDigit(at[1])) {
        exact = DigitValue(at[0]);
        return at + 1;
      }
      // Eight characters at a time while eight remain; a run that ends among
      // them is taken whole, without a step per digit.
      while (end - at >= 8 && a < EightDigitLimit) {
        const std::uint64_t chunk = EightCharacters(at);
        const std::uint64_t others = OtherCharacters(chunk);
        if (others == 0) {
          a = a * 100000000 + EightDigitsValue(chunk);
          at += 8;
          continue;
        }
        // Fewer than four digits cost less one by one.
        const int count = std::countr_zero(others) / 8;
        if (count < 4) break;
        exact = a * PowersOfTenBelowEight[count] + LeadingDigitsValue(chunk, count);
        return at + count;
      }
      // The loop knows why it stops: the run is over at the end or at a
      // character that is no digit, and goes on beyond the exact integers
      // only at a digit that A cannot take. No character is tested twice,
      // and the run's end falls straight through to the return.
      bool leavesExact = false;
      for (; at != end; ++at) {
        const unsigned digit = DigitValue(*at);
        if (digit > 9) break;
        if (!StaysExact(a, digit)) {
          leavesExact = true;
          break;
        }
        a = a * 10 + digit;
      }
      exact = a;
      if (!leavesExact) [[likely]]
        return at;
      beyondExact = true;
      rounded = Normalized(a);
    }
    const char* const runEnd = SkipDigits(at, end);
    rounded = ReadBeyondExact(at, runEnd, rounded);
    return runEnd;
  }
};

// The one division of most fractions (by 10 to 10^31) by its factor alone;
// every other scale through the scaling's steps.
Extended ScaledBy(Extended a, std::int64_t n) {
  if (n > -32 && n < 0) return integer_extended::Quotient(a, integer_extended::OnesFactors[-n]);
  if (n == 0) return a;
  return integer_extended::Scaled(a, static_cast<int>(n));
}

// Clears the flags that the caller may have left, as every way out of the
// conversion must leave them clear. The conversion itself raises none. On
// the x87 unit one read of the status word (fnstsw) costs well under half of
// clearing (fnclex), and the flags are nearly always clear already.
void ClearCallersFlags() {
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
  ClearCallersFlags();
  if (scale <= SmallestScale) return {negative != 0, 0, 0};
  const Extended value = integer_extended::ScaledOnGrid(mantissa, static_cast<int>(scale));
  if (integer_extended::Overflowed(value)) Refuse(text);
  return integer_extended::EncodingOf(negative != 0, value);
}

// The texts typed most have up to nine characters. Their mantissa has at
// most nine digits and stays exact in a word without a test per digit.
constexpr std::size_t ShortTextLength = 9;

// Whether the text may take the short way: it is not empty and has at most
// ShortTextLength characters. A mark that is a space or a plus would be
// skipped or taken as the sign by the whole notation before any digit, so
// such marks, and in the same comparison every byte below the plus, take
// the whole notation.
bool MayBeShort(std::string_view text, char mark) {
  return text.size() - 1 < ShortTextLength && static_cast<unsigned char>(mark) > '+';
}

// Reads a text that MayBeShort and starts with a minus, a digit or the mark,
// as ReadNotation reads it, into `n` and the mantissa's value `a`. Returns
// false, leaving `n` and `a` as they were, for every other text: one that
// starts otherwise (spaces, a plus), holds no mantissa or is not in the
// notation, which the whole notation then reads or refuses.
bool ReadShortText(std::string_view text, char mark, Notation& n, std::uint64_t& a) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const std::uint64_t negative = *at == '-' ? 1 : 0;
  at += negative;
  const char* const mantissaStart = at;
  std::uint64_t value = 0;
  // Returns whether the text ends with the digits: known on each way out of
  // the loop, so that no test of the end follows it.
  const auto readDigits = [&] {
    for (; at != end; ++at) {
      const unsigned digit = DigitValue(*at);
      if (digit > 9) return false;
      value = value * 10 + digit;
    }
    return true;
  };
  const auto take = [&](std::int64_t digits, std::int64_t scale) {
    n.negative = negative;
    n.digits = digits;
    n.scale = scale;
    a = value;
    return true;
  };
  if (readDigits()) return at != mantissaStart && take(at - mantissaStart, 0);
  std::int64_t digits = at - mantissaStart;
  std::int64_t scale = 0;
  if (*at == mark) {
    const char* const fractionStart = ++at;
    const bool ends = readDigits();
    scale = -(at - fractionStart);
    digits -= scale;
    if (ends) return take(digits, scale);
  } else if (at == mantissaStart) {
    return false;
  }
  return ReadNotationEnd(at, end, scale) && take(digits, scale);
}

}  // namespace

// On a 64-byte line: started 32 bytes into one, the conversion of random
// doubles' texts ran 6 to 9% slower on a Zen 3 processor, wherever the
// linker put it.
[[gnu::aligned(64)]] ExtendedBits ParseOperand(std::string_view text) {
  const char mark = DecimalMark;
  Notation notation;
  Accumulator a;
  // [[unlikely]] only orders the code: laid out after the whole reading,
  // the short way measured 2% faster on the everyday texts.
  if (MayBeShort(text, mark) && ReadShortText(text, mark, notation, a.exact)) [[unlikely]] {
    // Without an exponent there are at most eight fraction digits, and a
    // division by 10 to 10^8 takes one product.
    const std::int64_t scale = notation.scale;
    if (scale <= 0 && scale >= -integer_extended::ShortDivisorDigits) {
      const Extended value =
          scale < 0 && a.exact != 0
              ? integer_extended::ShortQuotient(a.exact, integer_extended::ShortReciprocals[-scale])
              : Normalized(a.exact);
      ClearCallersFlags();
      return integer_extended::BitsOf(notation.negative != 0, value);
    }
  } else if (!ReadNotation(text, mark, notation, a)) {
    Refuse(text);
  }
  const Extended mantissa = a.Value();
  if (!WithinIntegerRoute(notation)) [[unlikely]] {
    return ScaledOnGrid(text, notation.negative, notation.scale, mantissa);
  }
  const Extended value = ScaledBy(mantissa, notation.scale);
  // The encoding is put together after the status word is read: built
  // before, it would go through memory around that read.
  ClearCallersFlags();
  return integer_extended::BitsOf(notation.negative != 0, value);
}

}  // namespace zarn
