#include "format_result.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_mark.h"
#include "digit_pair_table.h"
#include "fpu.h"
#include "integer_extended.h"
#include "power_of_ten.h"

namespace zarn {
namespace {

constexpr int MaxBiasedExponent = 0x7FFF;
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

#ifdef ZARN_INTEGER_EXTENDED
// The steps of the x87 route below, in integers (integer_extended.h): every
// intermediate of the scaling lies between the value and a result below
// 2.5 × 10^18, so none leaves the normal range.
DecimalForm ToDecimal(const ExtendedBits& bits) {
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
#else
DecimalForm ToDecimal(const ExtendedBits& bits) {
  const long double magnitude = std::fabs(ToLongDouble(bits));
  int exponent = FirstExponentEstimate(bits.biasedExponent - ExtendedExponentBias);
  long double s = RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
  if (s >= 1e18L) {
    s = RoundToInteger(s / 10.0L);
    ++exponent;
  } else if (s < 1e17L) {
    // An integer below 10^17 times ten stays an exact integer: no rounding.
    s *= 10.0L;
    --exponent;
  }
  return CutToFifteen(static_cast<std::uint64_t>(ToInt64(s)), exponent);
}
#endif

void WritePair(unsigned pair, char* out) { std::memcpy(out, &DigitPairs[2 * pair], 2); }

// The eight decimal digits of a value below 10^8, one per byte, the first in
// the lowest, worked out in one register and kept there: digits that went
// through memory a pair at a time would be read back with stalls.
std::uint64_t EightDigits(std::uint32_t value) {
  // Two 4-digit groups in 32-bit lanes; then each lane / 100 (× 5243 >> 19 is
  // exact below 43699) gives pairs in 16-bit lanes, and each of those / 10
  // (× 103 >> 10, exact below 179) digits in bytes. No lane carries over.
  std::uint64_t x = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007F;
  x = hundreds | ((x - hundreds * 100) << 16);
  const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000F;
  return tens | ((x - tens * 10) << 8);
}

// d1…d7 as characters in the bytes 0 to 6 of `first`, d8…d15 in `last`, and
// the count that remains once trailing zeros are dropped.
struct DigitText {
  std::uint64_t first;
  std::uint64_t last;
  int count;
};

DigitText FifteenDigits(std::uint64_t digits) {
  const std::uint64_t first = EightDigits(static_cast<std::uint32_t>(digits / 100000000)) >> 8;
  const std::uint64_t last = EightDigits(static_cast<std::uint32_t>(digits % 100000000));
  // Trailing zeros are the zero bytes at the top; d1 is never 0.
  const int count = last != 0 ? 15 - std::countl_zero(last) / 8 : 8 - std::countl_zero(first) / 8;
  return {first + 0x0030303030303030, last + 0x3030303030303030, count};
}

// The low `bytes` bytes of a word (bytes < 8).
std::uint64_t LowBytes(std::uint64_t word, int bytes) {
  return word & ((std::uint64_t{1} << (8 * bytes)) - 1);
}

// `word` (its top byte unused) with `mark` put in after its first `at` bytes.
std::uint64_t WithMarkIn(std::uint64_t word, int at, char mark) {
  const std::uint64_t rest = at == 7 ? 0 : (word >> (8 * at)) << (8 * (at + 1));
  return LowBytes(word, at) | (std::uint64_t{static_cast<unsigned char>(mark)} << (8 * at)) | rest;
}

// Sixteen characters of text as two words, stored with two 8-byte stores.
struct Words {
  std::uint64_t low;
  std::uint64_t high;
};

// d1…d15 and a 0 byte.
Words Digits(const DigitText& d) { return {d.first | (d.last << 56), d.last >> 8}; }

// d1…d15 with `mark` put in after the first `at` digits (1 ≤ at ≤ 14).
Words DigitsWithMarkAfter(const DigitText& d, int at, char mark) {
  if (at <= 7) return {WithMarkIn(d.first, at, mark), d.last};
  return {d.first | (d.last << 56), WithMarkIn(d.last >> 8, at - 8, mark)};
}

void Store(char* out, Words words) {
  std::memcpy(out, &words.low, sizeof words.low);
  std::memcpy(out + 8, &words.high, sizeof words.high);
}

// Room for the longest text (23 characters) and for the whole words stored
// behind its end.
constexpr std::size_t ResultRoom = 48;

// Writes the text to `text`, which has ResultRoom characters, and returns its
// length.
std::size_t WriteResult(const ExtendedBits& bits, char* text) {
  const auto written = [&](const char* special, std::size_t length) {
    std::memcpy(text, special, length);
    return length;
  };
  if (bits.biasedExponent == 0) return written("0", 1);
  const bool integerBitSet = (bits.significand & IntegerBit) != 0;
  if (bits.biasedExponent == MaxBiasedExponent) {
    if (!integerBitSet || (bits.significand & ~IntegerBit) == 0) {
      return bits.negative ? written("-INF", 4) : written("INF", 3);
    }
    return written("NAN", 3);
  }
  if (!integerBitSet) return written("NAN", 3);

  const char mark = DecimalMark;
  const DecimalForm form = ToDecimal(bits);
  const int e = form.exponent;
  const DigitText digits = FifteenDigits(form.digits);
  const int count = digits.count;

  char* out = text;
  if (bits.negative) *out++ = '-';
  if (e >= -3 && e <= 0) {
    const char prefix[8] = {'0', mark, '0', '0', '0', '0', '0', '0'};
    std::memcpy(out, prefix, sizeof prefix);
    out += 2 - e;
    Store(out, Digits(digits));
    out += count;
  } else if (e >= 1 && e <= 15) {
    if (count <= e) {
      Store(out, Digits(digits));  // the digits beyond count are zeros
      out += e;
    } else {
      Store(out, DigitsWithMarkAfter(digits, e, mark));
      out += count + 1;
    }
  } else {
    if (count == 1) {
      Store(out, Digits(digits));
      out += 1;
    } else {
      Store(out, DigitsWithMarkAfter(digits, 1, mark));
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

std::string FormatResult(const long double& value) {
  char buffer[ResultRoom];
  const std::size_t length = WriteResult(BitsOf(value), buffer);
  std::string text(length, '\0');
  CopyShort(text.data(), buffer, length);
  return text;
}

void FormatResult(const ExtendedBits& value, std::string& text) {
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
