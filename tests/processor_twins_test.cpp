// The x86-64 forms of the fast steps against their portable twins, which
// every other processor runs: the same results bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "digit_text_portable.h"
#include "digit_text_sse2.h"
#include "wide_division_portable.h"
#include "wide_division_x86.h"

namespace zarn {
namespace {

// The fixed seed gives each run the same inputs, so a mismatch can be reproduced. Mismatches are
// counted to the end, but only the first five are printed.
TEST(ProcessorTwins, DivideWideGivesTheSameQuotientAndRemainder) {
  std::mt19937_64 random(3);
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t divisor = random();
    if (i % 3 == 0) divisor |= std::uint64_t{1} << 63;  // as the scaling divides
    // Shifting by 0 to 63 bits brings in short divisors too. A shift can leave zero, which the
    // next line turns into 1.
    if (i % 7 == 0) divisor >>= random() % 64;
    if (divisor == 0) divisor = 1;
    // A high half below the divisor keeps the quotient under 2^64, so it fits in one word. A
    // larger one would overflow the x86 divide instruction, which traps.
    const std::uint64_t high = random() % divisor;
    // Every fifth dividend has a low half of all ones, the largest there is.
    const std::uint64_t low = i % 5 == 0 ? ~std::uint64_t{0} : random();
    const auto x86 = x86::DivideWide(high, low, divisor);
    const auto portable = portable::DivideWide(high, low, divisor);
    if ((x86.quotient != portable.quotient || x86.remainder != portable.remainder) &&
        ++mismatches <= 5) {
      ADD_FAILURE() << high << ":" << low << " / " << divisor;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ProcessorTwins, DigitTextGivesTheSameCharacters) {
  std::mt19937_64 random(5);
  constexpr std::uint64_t low = 100000000000000;
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    // Gives 10^14 to 10^15 − 1, so the number has exactly fifteen digits and no leading zero.
    std::uint64_t digits = low + random() % (9 * low);
    // Trailing zeros of every count, down to a lone first digit.
    if (i % 2 == 0) {
      std::uint64_t unit = 1;
      for (int k = static_cast<int>(random() % 15); k > 0; --k) unit *= 10;
      // With unit = 1000, 123456789012345 becomes 123456789012000. The largest unit, 10^14, leaves
      // 100000000000000, so the number still has fifteen digits.
      digits -= digits % unit;
    }
    const int at = static_cast<int>(random() % 16);
    const char mark = random() % 2 ? '.' : ',';
    // Dropping the last eight of fifteen digits leaves seven: 123456789012345 gives 1234567.
    const auto leadingSeven = static_cast<std::uint32_t>(digits / 100000000);
    const sse2::DigitText x86 = sse2::FifteenDigits(digits, leadingSeven);
    const portable::DigitText portable = portable::FifteenDigits(digits, leadingSeven);
    // The first sixteen bytes take the plain digits and the last sixteen the digits with the mark,
    // so one comparison covers both.
    char x86Bytes[32];
    char portableBytes[32];
    sse2::StoreSixteen(x86Bytes, x86.characters);
    sse2::StoreSixteen(x86Bytes + 16, sse2::WithMarkAfter(x86.characters, at, mark));
    portable::StoreSixteen(portableBytes, portable.characters);
    portable::StoreSixteen(portableBytes + 16,
                           portable::WithMarkAfter(portable.characters, at, mark));
    // The explicit length makes the comparison cover all 32 bytes, even past a zero byte.
    if ((x86.count != portable.count ||
         std::string(x86Bytes, 32) != std::string(portableBytes, 32)) &&
        ++mismatches <= 5) {
      ADD_FAILURE() << digits << " mark after " << at;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The pieces that a short text is put together from, on random characters.
TEST(ProcessorTwins, ShortTextPiecesGiveTheSameCharacters) {
  std::mt19937_64 random(6);
  int mismatches = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t low = random();
    const std::uint64_t high = random();
    const std::uint64_t other = random();
    // Runs from 0 to 16, so that both ends are tried: no characters and the full width.
    const int count = static_cast<int>(random() % 17);
    char bytes[16];
    std::memcpy(bytes, &low, 8);
    std::memcpy(bytes + 8, &high, 8);
    // Both forms are loaded from the same sixteen bytes, so a difference can only come from the
    // operations under test.
    const sse2::Characters x86 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    portable::Characters portable;
    std::memcpy(portable.data(), bytes, 16);
    char x86Bytes[48];
    char portableBytes[48];
    sse2::StoreSixteen(x86Bytes, sse2::ShiftedOn(x86, count));
    sse2::StoreSixteen(x86Bytes + 16, sse2::FirstOf(x86, count));
    sse2::StoreSixteen(x86Bytes + 32, sse2::Merged(x86, sse2::EightOf(other)));
    portable::StoreSixteen(portableBytes, portable::ShiftedOn(portable, count));
    portable::StoreSixteen(portableBytes + 16, portable::FirstOf(portable, count));
    portable::StoreSixteen(portableBytes + 32,
                           portable::Merged(portable, portable::EightOf(other)));
    if (std::string(x86Bytes, 48) != std::string(portableBytes, 48) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hex << low << ":" << high << " " << other << " count " << std::dec
                    << count;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace zarn
