// Checks that ParseOperand and FormatResult, which compute in integers, give
// exactly what the plain procedure (x87_reference.h) gives on the x87 unit:
// ParseOperand against every digit and scaling done on the unit under
// ConversionControlWord, FormatResult against one digit at a time. Seeded
// random texts and values: everyday ones, the whole range of scales, long
// mantissas, subnormal results and the overflow border, plus the borders of
// the lean route; prints the first mismatches and fails on any. The reference
// runs on the x87 unit whichever unit the calculation uses.
//
//   conversion_check [count] [seed]     (default 200000 of each, seed 1)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "decimal_mark.h"
#include "errors.h"
#include "extended.h"
#include "format_result.h"
#include "fpu.h"
#include "parse_operand.h"
#include "random_check.h"
#include "x87_long_double.h"
#include "x87_reference.h"
#include "x87_words.h"

namespace {

namespace x87 = zarn::x87;

// ---------------------------------------------------------------------------
// Inputs. The texts are built from the notation as written out here, apart
// from parse_operand.cpp on purpose, so that they also reach what it misreads.

std::string Digits(std::mt19937_64& random, int count) {
  std::string digits;
  const int style = static_cast<int>(random() % 4);
  for (int i = 0; i < count; ++i) {
    switch (style) {
      case 0:  // any digits
        digits += static_cast<char>('0' + random() % 10);
        break;
      case 1:  // mostly nines, to carry
        digits += random() % 8 ? '9' : static_cast<char>('0' + random() % 10);
        break;
      case 2:  // mostly zeros
        digits += random() % 8 ? '0' : static_cast<char>('0' + random() % 10);
        break;
      default:  // near 2^64
        digits += "18446744073709551615"[i % 20];
        break;
    }
  }
  return digits;
}

std::string RandomText(std::mt19937_64& random, char mark) {
  std::string text;
  if (random() % 16 == 0) text += std::string(random() % 3, ' ');
  switch (random() % 4) {
    case 0:
      text += '-';
      break;
    case 1:
      text += '+';
      break;
    default:
      break;
  }
  const int lengths[] = {0, 1, 2, 5, 15, 18, 19, 20, 21, 25, 40, 60};
  text += Digits(random, lengths[random() % 12]);
  if (random() % 2) {
    text += mark;
    text += Digits(random, lengths[random() % 12]);
  }
  if (random() % 2) {
    text += random() % 2 ? 'e' : 'E';
    if (random() % 2) text += random() % 2 ? '-' : '+';
    const int exponents[] = {static_cast<int>(random() % 10), static_cast<int>(random() % 400),
                             static_cast<int>(random() % 5000),
                             4880 + static_cast<int>(random() % 40)};
    text += std::to_string(exponents[random() % 4]);
  }
  if (random() % 16 == 0) text += ' ';
  if (random() % 64 == 0) text += 'x';
  return text;
}

// Numbers of the whole extended range: a short mantissa at any scale, next to
// the subnormals and the overflow border above all, or a long one of
// thousands of digits, some beyond the accumulator's range.
std::string RandomWideText(std::mt19937_64& random, char mark) {
  std::string text = random() % 2 ? "-" : "";
  int exponent = 0;
  // A long mantissa costs as much as a thousand short texts: one in sixteen.
  const auto kind = static_cast<int>(random() % 16);
  switch (kind < 15 ? kind % 3 : 3) {
    case 0: {  // around the subnormals: d.ddd… × 10^-4920 to 10^-4952
      text += Digits(random, 1) + mark + Digits(random, static_cast<int>(random() % 25));
      exponent = -4920 - static_cast<int>(random() % 33);
      break;
    }
    case 1: {  // around the largest finite value
      text += Digits(random, 1) + mark + Digits(random, static_cast<int>(random() % 25));
      exponent = 4925 + static_cast<int>(random() % 9);
      break;
    }
    case 2: {  // any scale
      text += Digits(random, 1 + static_cast<int>(random() % 25));
      exponent = static_cast<int>(random() % 9999) - 4999;
      break;
    }
    default: {  // a long mantissa, its point anywhere
      const int length = 4800 + static_cast<int>(random() % 400);
      std::string digits = Digits(random, length);
      if (random() % 2) {
        digits.insert(random() % digits.size(), 1, mark);
      }
      text += digits;
      exponent = static_cast<int>(random() % 9999) - 4999;
      break;
    }
  }
  return text + "e" + std::to_string(exponent);
}

// The borders of the integer route: digit counts and scales around 4900.
std::vector<std::string> BorderTexts(char mark) {
  std::vector<std::string> texts;
  for (int digits : {4890, 4899, 4900, 4901, 4910}) {
    texts.push_back(std::string(digits, '9'));
    texts.push_back(std::string(digits, '7') + "e-4900");
    texts.push_back("0" + std::string(1, mark) + std::string(digits - 1, '0') + "1");
    texts.push_back("1" + std::string(1, mark) + std::string(digits - 1, '3'));
  }
  for (int exponent = 4880; exponent <= 4999; ++exponent) {
    for (const char* mantissa : {"1", "9", "18446744073709551615", "1844674407370955161600001"}) {
      texts.push_back(std::string(mantissa) + "e" + std::to_string(exponent));
      texts.push_back(std::string(mantissa) + "e-" + std::to_string(exponent));
    }
  }
  return texts;
}

long double RandomValue(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0: {  // any finite encoding with the integer bit set
      const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
      const auto signAndExponent = static_cast<std::uint16_t>(random() % 0x10000);
      return x87::ToLongDouble(zarn::ExtendedOf(signAndExponent, significand));
    }
    case 1: {  // results of the calculator's range
      const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
      const auto signAndExponent =
          static_cast<std::uint16_t>((random() % 2) << 15 | (16383 - 2200 + random() % 4400));
      return x87::ToLongDouble(zarn::ExtendedOf(signAndExponent, significand));
    }
    case 2: {  // integers of every length up to 10^15 and a little beyond
      std::uint64_t integer = random() % 1100000000000000ULL;
      integer >>= random() % 50;
      long double x = static_cast<long double>(integer);
      if (random() % 4 == 0) x += random() % 2 ? 0.5L : 0x1p-20L;  // not quite one
      return random() % 2 ? -x : x;
    }
    default: {  // near round decimals, where the cut decides
      long double x = static_cast<long double>(random() % 1000000000000000000ULL);
      x = zarn::reference::Scale(x, static_cast<int>(random() % 60) - 40);
      return random() % 2 ? -x : x;
    }
  }
}

zarn::test::Mismatches mismatches;

using zarn::test::Hex;

void CheckParse(const std::string& text, char mark) {
  zarn::DecimalMark = mark;
  long double expected = 0.0L;
  const bool expectedOk = zarn::reference::Parse(text, mark, expected);
  std::string ours;
  try {
    ours = Hex(zarn::ParseOperand(text));
  } catch (const zarn::EConvertError&) {
    ours = "EConvertError";
  }
  const std::string reference = expectedOk ? Hex(x87::BitsOf(expected)) : "EConvertError";
  if (ours != reference) mismatches.Report("ParseOperand", text, ours, reference);
  if ((zarn::ReadStatusWord() & zarn::ExceptionFlags) != 0 ||
      zarn::ReadControlWord() != zarn::CalcControlWord) {
    mismatches.Report("ParseOperand leaves the unit", text, "flags or word", "clean");
    zarn::ResetFloatingPoint();
  }
}

void CheckFormat(long double value, char mark) {
  zarn::DecimalMark = mark;
  const std::string reference = zarn::reference::Format(value, mark);
  const zarn::ExtendedBits bits = x87::BitsOf(value);
  const std::string ours = zarn::FormatResult(bits);
  if (ours != reference) mismatches.Report("FormatResult", Hex(bits), ours, reference);
  // Into a string's own storage and into one with room for the longest
  // text, where the text is written in place, each holding a shorter text.
  std::string inside;
  std::string roomy(32, '#');
  roomy.resize(1);
  for (std::string* text : {&inside, &roomy}) {
    zarn::FormatResult(bits, *text);
    if (*text != reference)
      mismatches.Report("FormatResult into a text", Hex(bits), *text, reference);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto [count, seed] = zarn::test::ReadCheckArguments(argc, argv);
  zarn::ResetFloatingPoint();
  x87::Initialize();
  x87::LoadControlWord(zarn::CalcControlWord);
  std::mt19937_64 random(seed);

  for (const char mark : {'.', ','}) {
    for (const std::string& text : BorderTexts(mark)) CheckParse(text, mark);
  }
  for (long i = 0; i < count; ++i) {
    const char mark = random() % 4 ? '.' : ',';
    CheckParse(RandomText(random, mark), mark);
    CheckParse(RandomWideText(random, mark), mark);
    CheckFormat(RandomValue(random), mark);
  }
  zarn::DecimalMark = '.';
  std::printf("%ld texts and %ld values checked, %d mismatches\n", 2 * count, count,
              mismatches.Count());
  return mismatches.Count() == 0 ? 0 : 1;
}
