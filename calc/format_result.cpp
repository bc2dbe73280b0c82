#include "format_result.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "decimal_form.h"
#include "decimal_mark.h"
#include "digit_text.h"
#include "exponent_digit_table.h"

namespace zarn {
namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// The longest text has 23 characters, and no store of the layouts below
// reaches beyond the 23rd: a sign, then 16 bytes and an exponent of at most
// 6 characters ("E-4951") written with 4-byte stores after "E-".
constexpr std::size_t ResultRoom = 23;

// The room of a string that holds its text within itself.
constexpr std::size_t ShortRoom = 15;

// Neither a zero, an infinity or a NaN nor an encoding that no arithmetic
// produces.
bool IsNormal(ExtendedBits bits) {
  return bits.biasedExponent != 0 && bits.biasedExponent != ExtendedMaxBiasedExponent &&
         (bits.significand & IntegerBit) != 0;
}

std::size_t WriteText(const char* characters, std::size_t length, char* text) {
  std::memcpy(text, characters, length);
  return length;
}

// The text of a value that is not normal; an unnormal shows as "NAN".
std::size_t WriteSpecial(ExtendedBits bits, char* text) {
  if (bits.biasedExponent == 0) return WriteText("0", 1, text);
  const bool integerBitSet = (bits.significand & IntegerBit) != 0;
  if (bits.biasedExponent == ExtendedMaxBiasedExponent &&
      (!integerBitSet || (bits.significand & ~IntegerBit) == 0)) {
    return bits.negative ? WriteText("-INF", 4, text) : WriteText("INF", 3, text);
  }
  return WriteText("NAN", 3, text);
}

// The layouts by the decimal exponent E.
bool IsBelowOne(int e) { return e >= -3 && e <= 0; }
bool IsPlain(int e) { return e >= 1 && e <= 15; }

// The length of a plain text (below) without the sign.
int PlainLength(int count, int e) { return count > e ? count + 1 : e; }

// "0", the mark, −E zeros, then the digits, for −3 ≤ E ≤ 0.
char* WriteBelowOne(char* out, const digit_text::DigitText& digits, int e, char mark) {
  const char prefix[8] = {'0', mark, '0', '0', '0', '0', '0', '0'};
  std::memcpy(out, prefix, sizeof prefix);
  out += 2 - e;
  digit_text::StoreSixteen(out, digits.characters);
  return out + digits.count;
}

// The first E digits (zeros where the digits end), then the mark and the rest
// when there are more, for 1 ≤ E ≤ 15. The mark is stored either way: where
// the digits end within the first E, it lies beyond the text.
char* WritePlain(char* out, const digit_text::DigitText& digits, int e, char mark) {
  digit_text::StoreSixteen(out, digit_text::WithMarkAfter(digits.characters, e, mark));
  return out + PlainLength(digits.count, e);
}

// "E", "-" when the exponent is negative, and its 1 to 4 digits (|E − 1|
// stays below 4952 for every finite value), without branches on them.
char* WriteExponent(char* out, int scientific) {
  out[0] = 'E';
  out[1] = '-';
  out += scientific < 0 ? 2 : 1;
  const auto magnitude = static_cast<std::size_t>(scientific < 0 ? -scientific : scientific);
  std::uint32_t word;
  std::memcpy(&word, &ExponentDigits[4 * magnitude], sizeof word);
  // The leading zero characters, at most three, are the zero bytes of the
  // digits' values at the end that memory holds first; they are shifted out.
  const std::uint32_t values = word ^ 0x30303030;
  int dropped;
  if constexpr (std::endian::native == std::endian::little) {
    dropped = std::countr_zero(values | 0x01000000) / 8;
    word >>= 8 * dropped;
  } else {
    dropped = std::countl_zero(values | 0x00000080) / 8;
    word <<= 8 * dropped;
  }
  std::memcpy(out, &word, sizeof word);
  return out + 4 - dropped;
}

// d1, then the mark and d2…dn when there are more, then the exponent E − 1.
char* WriteScientific(char* out, const digit_text::DigitText& digits, int e, char mark) {
  digit_text::StoreSixteen(out, digit_text::WithMarkAfter(digits.characters, 1, mark));
  out += digits.count == 1 ? 1 : digits.count + 1;
  return WriteExponent(out, e - 1);
}

// Writes the text of a normal value of that decimal form to `text`, which has
// ResultRoom characters, and returns its length.
std::size_t WriteNormal(const DecimalForm& form, bool negative, char mark, char* text) {
  const auto digits = digit_text::FifteenDigits(form.digits, form.leadingSeven);
  const int e = form.exponent;
  text[0] = '-';
  char* out = text + (negative ? 1 : 0);
  if (IsBelowOne(e)) {
    out = WriteBelowOne(out, digits, e, mark);
  } else if (IsPlain(e)) {
    out = WritePlain(out, digits, e, mark);
  } else {
    out = WriteScientific(out, digits, e, mark);
  }
  return static_cast<std::size_t>(out - text);
}

// Writes the text to `text`, which has ResultRoom characters, and returns its
// length. Everything in line, the layouts too, although the writing into
// small strings uses them as well: the writing in place calls nothing but the
// rare stepwise route to the decimal form.
[[gnu::flatten]] std::size_t WriteResult(ExtendedBits bits, char* text) {
  if (!IsNormal(bits)) return WriteSpecial(bits, text);
  const char mark = DecimalMark;
  return WriteNormal(ToDecimalForm(bits), bits.negative, mark, text);
}

// The text of a result below one or a plain one as one block of characters,
// and its length: the block holds the whole text when it has at most 16
// characters, followed by characters that are not the text's.
struct ShortText {
  digit_text::Characters characters;
  int length;
};

ShortText ShortTextOf(const digit_text::DigitText& digits, int e, bool negative, char mark) {
  using namespace digit_text;
  ShortText text;
  if (IsBelowOne(e)) {
    // "0" and −E zeros before the digits, then the mark after the first.
    const int zeros = 1 - e;
    const Characters fill = FirstOf(EightOf(0x3030303030303030), zeros);
    text = {WithMarkAfter(Merged(fill, ShiftedOn(digits.characters, zeros)), 1, mark),
            2 - e + digits.count};
  } else {
    text = {WithMarkAfter(digits.characters, e, mark), PlainLength(digits.count, e)};
  }
  if (negative) text = {Merged(EightOf('-'), ShiftedOn(text.characters, 1)), text.length + 1};
  return text;
}

// The texts of the values that are not normal, into a string; out of line, as
// few results are such values.
[[gnu::noinline]] void WriteSpecialInto(ExtendedBits value, std::string& text) {
  char buffer[ResultRoom];
  text.assign(buffer, WriteSpecial(value, buffer));
}

// The other texts into a string without room for the longest text, by way of
// a buffer; out of line, so that the block route saves no registers for it. A
// text of up to 15 characters is copied as one fixed block of 15, which takes
// no call; the layouts store at least the first 16 bytes.
[[gnu::noinline]] void WriteByBuffer(DecimalForm form, bool negative, char mark,
                                     std::string& text) {
  char buffer[ResultRoom];
  const std::size_t length = WriteNormal(form, negative, mark, buffer);
  if (length <= ShortRoom && text.capacity() >= ShortRoom) {
    text.assign(ShortRoom, '\0');
    std::memcpy(text.data(), buffer, ShortRoom);
    text.erase(length);
  } else {
    text.assign(buffer, length);
  }
}

// Into a string without room for the longest text; out of line, so that the
// writing in place saves no registers for it. Such a string holds only texts
// of up to 15 characters until a longer one makes it grow, so the branches on
// the length are guessed right. A text below one or a plain one of up to 15
// characters is put together in one block, the text followed by zeros, not in
// a buffer, whose bytes, stored in pieces and read back whole, would wait for
// the stores. The string is made 15 characters long, which needs no room that
// it lacks, the block is stored over those characters and the terminating
// zero, and the string is cut to the text.
[[gnu::noinline]] void WriteIntoSmallText(ExtendedBits value, std::string& text) {
  if (!IsNormal(value)) return WriteSpecialInto(value, text);
  const char mark = DecimalMark;
  const DecimalForm form = ToDecimalForm(value);
  // Below one and plain: the texts of everyday results.
  if ((IsBelowOne(form.exponent) || IsPlain(form.exponent)) && text.capacity() >= ShortRoom) {
    const ShortText shortText =
        ShortTextOf(digit_text::FifteenDigits(form.digits, form.leadingSeven), form.exponent,
                    value.negative, mark);
    if (shortText.length <= static_cast<int>(ShortRoom)) {
      text.assign(ShortRoom, '\0');
      digit_text::StoreSixteen(text.data(),
                               digit_text::FirstOf(shortText.characters, shortText.length));
      text.erase(static_cast<std::size_t>(shortText.length));
      return;
    }
  }
  WriteByBuffer(form, value.negative, mark, text);
}

}  // namespace

std::string FormatResult(ExtendedBits value) {
  char buffer[ResultRoom];
  return std::string(buffer, WriteResult(value, buffer));
}

void FormatResult(ExtendedBits value, std::string& text) {
  if (text.capacity() < ResultRoom) return WriteIntoSmallText(value, text);
  // The text is written in place, over characters that make the string as
  // long as the stores reach, and then cut to its length: no copy, and no
  // branch on the length the string had.
  text.assign(ResultRoom, '\0');
  text.erase(WriteResult(value, text.data()));
}

}  // namespace zarn
