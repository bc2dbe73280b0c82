#include "format_result.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal_mark.h"
#include "digit_pair_table.h"
#include "digit_text.h"
#include "integer_extended.h"

namespace zarn {
namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t TenToThe14 = 100000000000000;
constexpr std::uint64_t TenToThe15 = 1000000000000000;
constexpr std::uint64_t TenToThe17 = 100000000000000000;
constexpr std::uint64_t TenToThe18 = 1000000000000000000;

// The decimal form of a finite nonzero magnitude: `digits` holds d1…d15 as a
// 15-digit integer (trailing zeros included), and the value is
// 0.d1d2…d15 × 10^exponent.
struct DecimalForm {
  std::uint64_t digits;
  int exponent;
};

// ⌊e2 × log10 2⌋ + 1 with log10 2 taken slightly low; one too low or too high
// at worst, which the scaling corrects.
int FirstExponentEstimate(int binaryExponent) { return ((binaryExponent * 19728) >> 16) + 1; }

// The cut to 15 digits by the 16th alone, half away from zero.
DecimalForm CutToFifteen(std::uint64_t eighteen, int exponent) {
  // The 16th digit is 5 or more exactly when the last three make 500 or more.
  std::uint64_t fifteen = eighteen / 1000;
  if (eighteen - fifteen * 1000 >= 500 && ++fifteen == TenToThe15) {
    fifteen = TenToThe14;
    ++exponent;
  }
  return {fifteen, exponent};
}

// The magnitude when it is an integer below 10^15, else 0.
std::uint64_t SmallInteger(ExtendedBits bits) {
  const int binaryExponent = bits.biasedExponent - ExtendedExponentBias;
  if (binaryExponent < 0 || binaryExponent >= 50) return 0;       // below 1, or beyond 10^15
  if ((bits.significand << (binaryExponent + 1)) != 0) return 0;  // a fraction
  const std::uint64_t integer = bits.significand >> (63 - binaryExponent);
  return integer < TenToThe15 ? integer : 0;
}

// An integer below 10^15 is its own digits: scaled to 18 digits it stays an
// integer below 2^64, so every step of the scaling below is exact and the
// cut drops only zeros.
DecimalForm IntegerDecimal(std::uint64_t integer) {
  static constexpr std::uint64_t powers[16] = {
      1,           10,           100,           1000,           10000,
      100000,      1000000,      10000000,      100000000,      1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
      TenToThe15};
  // Its count of digits: log10 2 ≈ 1233 / 4096 gives that count or one less.
  int count = (std::bit_width(integer) * 1233) >> 12;
  count += integer >= powers[count] ? 1 : 0;
  return {integer * powers[15 - count], count};
}

// The value scaled by ScaleByPowerOfTen to an 18-digit integer, in integers
// (integer_extended.h): every intermediate of the scaling lies between the value and a result below
// 2.5 × 10^18, so none leaves the normal range.
DecimalForm ToDecimal(ExtendedBits bits) {
  namespace ie = integer_extended;
  const int binaryExponent = bits.biasedExponent - ExtendedExponentBias;
  int exponent = FirstExponentEstimate(binaryExponent);
  const ie::Extended magnitude = {bits.significand, binaryExponent - 63};
  std::uint64_t s = ie::RoundedToInteger(ie::Scaled(magnitude, 18 - exponent));
  if (s >= TenToThe18) {
    // s / 10 keeps at least four bits below the point in 64 bits, so rounding
    // it to 64 bits and then to an integer gives what one rounding gives.
    const std::uint64_t quotient = s / 10;
    const std::uint64_t remainder = s % 10;
    s = quotient + ((remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) ? 1 : 0);
    ++exponent;
  } else if (s < TenToThe17) {
    s *= 10;
    --exponent;
  }
  return CutToFifteen(s, exponent);
}

void WritePair(unsigned pair, char* out) { std::memcpy(out, &DigitPairs[2 * pair], 2); }

// Room for the longest text (23 characters) and for the 16-byte stores that
// reach beyond its end.
constexpr std::size_t ResultRoom = 48;

// Writes the text to `text`, which has ResultRoom characters, and returns its
// length.
std::size_t WriteResult(ExtendedBits bits, char* text) {
  const auto written = [&](const char* special, std::size_t length) {
    std::memcpy(text, special, length);
    return length;
  };
  if (bits.biasedExponent == 0) return written("0", 1);
  const bool integerBitSet = (bits.significand & IntegerBit) != 0;
  if (bits.biasedExponent == ExtendedMaxBiasedExponent) {
    if (!integerBitSet || (bits.significand & ~IntegerBit) == 0) {
      return bits.negative ? written("-INF", 4) : written("INF", 3);
    }
    return written("NAN", 3);
  }
  if (!integerBitSet) return written("NAN", 3);

  const char mark = DecimalMark;
  const std::uint64_t integer = SmallInteger(bits);
  const DecimalForm form = integer != 0 ? IntegerDecimal(integer) : ToDecimal(bits);
  const int e = form.exponent;
  const auto digits = digit_text::FifteenDigits(form.digits);
  const int count = digits.count;

  char* out = text;
  if (bits.negative) *out++ = '-';
  if (e >= -3 && e <= 0) {
    const char prefix[8] = {'0', mark, '0', '0', '0', '0', '0', '0'};
    std::memcpy(out, prefix, sizeof prefix);
    out += 2 - e;
    digit_text::StoreSixteen(out, digits.characters);
    out += count;
  } else if (e >= 1 && e <= 15) {
    if (count <= e) {
      digit_text::StoreSixteen(out, digits.characters);  // the digits beyond count are zeros
      out += e;
    } else {
      digit_text::StoreSixteen(out, digit_text::WithMarkAfter(digits.characters, e, mark));
      out += count + 1;
    }
  } else {
    if (count == 1) {
      digit_text::StoreSixteen(out, digits.characters);
      out += 1;
    } else {
      digit_text::StoreSixteen(out, digit_text::WithMarkAfter(digits.characters, 1, mark));
      out += count + 1;
    }
    *out++ = 'E';
    int scientific = e - 1;
    if (scientific < 0) {
      *out++ = '-';
      scientific = -scientific;
    }
    // At most four digits: |E − 1| stays below 4952 for every finite value.
    const auto magnitude = static_cast<unsigned>(scientific);
    if (magnitude >= 100) {
      if (magnitude >= 1000) {
        WritePair(magnitude / 100, out);
        out += 2;
      } else {
        *out++ = static_cast<char>('0' + magnitude / 100);
      }
      WritePair(magnitude % 100, out);
      out += 2;
    } else if (magnitude >= 10) {
      WritePair(magnitude, out);
      out += 2;
    } else {
      *out++ = static_cast<char>('0' + magnitude);
    }
  }
  return static_cast<std::size_t>(out - text);
}

// Copies 1 to 32 characters with two moves of one width, overlapping in the
// middle: the text is too short for a call to memcpy to pay.
void CopyShort(char* to, const char* from, std::size_t length) {
  const auto moveTwo = [&](auto word) {
    constexpr std::size_t width = sizeof word;
    std::memcpy(&word, from, width);
    decltype(word) tail;
    std::memcpy(&tail, from + length - width, width);
    std::memcpy(to, &word, width);
    std::memcpy(to + length - width, &tail, width);
  };
  struct Sixteen {
    std::uint64_t low, high;
  };
  if (length >= 16) {
    moveTwo(Sixteen{});
  } else if (length >= 8) {
    moveTwo(std::uint64_t{});
  } else if (length >= 4) {
    moveTwo(std::uint32_t{});
  } else {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  }
}

}  // namespace

std::string FormatResult(ExtendedBits value) {
  std::string text;
  FormatResult(value, text);
  return text;
}

void FormatResult(ExtendedBits value, std::string& text) {
  char buffer[ResultRoom];
  const std::size_t length = WriteResult(value, buffer);
  // Where the new text is no longer than the old, it is written in place.
  if (length > text.size()) {
    text.assign(buffer, length);
    return;
  }
  text.resize(length);
  CopyShort(text.data(), buffer, length);
}

}  // namespace zarn
