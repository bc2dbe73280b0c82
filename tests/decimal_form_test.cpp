// The one-product route of the decimal form against the stepwise route of the
// rules: wherever it answers, it must give the same form.
#include "decimal_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "decimal_scale_table.h"
#include "extended.h"
#include "power_of_ten.h"
#include "power_of_ten_table.h"

namespace zarn {
namespace {

using test::Exact;
using test::Hex;

using integer_extended::Uint128;

// How far a × 2^ea times b × 2^eb, for significands with their top bits set,
// lies from 1, in units of 2^-64.
Uint128 DistanceFromOne(std::uint64_t a, std::int64_t ea, std::uint64_t b, std::int64_t eb) {
  const Uint128 product = Uint128{a} * b;
  const auto exponent = ea + eb;
  const Uint128 one = Uint128{1} << -exponent;
  const Uint128 distance = product > one ? product - one : one - product;
  return distance >> (-exponent - 64);
}

// Compares the routes on one normal encoding; returns whether the one-product
// route answered.
bool Agrees(ExtendedBits bits) {
  DecimalForm fast{};
  const bool answered = decimal_form::OneProductDecimal(bits, fast);
  if (answered) {
    const DecimalForm stepwise = StepwiseDecimal(bits);
    EXPECT_EQ(fast.digits, stepwise.digits) << Hex(bits);
    EXPECT_EQ(fast.exponent, stepwise.exponent) << Hex(bits);
    EXPECT_EQ(fast.leadingSeven, stepwise.leadingSeven) << Hex(bits);
  }
  return answered;
}

TEST(DecimalForm, OneProductAgreesAtItsEdges) {
  struct Case {
    const char* why;
    ExtendedBits value;
    bool answers;
  };
  // clang-format off
  const Case cases[] = {
      // why                                      value                                   answers
      {"an integer, its own digits",              Exact(42.0),                            true},
      {"ten, 18-digit integer exactly 10^18",     Exact(10.0),                            true},
      {"1000 from the low estimate",              Exact(1000.0),                          true},
      {"just below 0.0001, lifted by the cut",    ExtendedOf(0x3FF1, 0xD1B71758E2196000),   true},
      {"999999999999999.5, on the cut",           ExtendedOf(0x4030, 0xE35FA9319FFFE000),   false},
      {"999999999999999.375, off the cut",        ExtendedOf(0x4030, 0xE35FA9319FFFD800),   true},
      {"999999999999999.6 carries to 1E15",       ExtendedOf(0x4030, 0xE35FA9319FFFE666),   true},
      {"intermediate ...500, on the cut",         ExtendedOf(0x3FFF, 0x800000000000B400),   false},
      {"intermediate ...499, on the cut",         ExtendedOf(0x3FFF, 0x800000000000B3EE),   false},
      {"1000000000000005: ÷ 10 keeps it off",     ExtendedOf(0x4030, 0xE35FA931A0014000),   true},
      {"10^27 itself: the last exact factor",     ExtendedOf(0x4059, 0xCECB8F27F4200F3A),   true},
      {"smallest normal: three factors",          ExtendedOf(0x0001, 0x8000000000000000),   true},
      {"largest finite: three divisors",          ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF),   true},
      {"a third: 16th digit far from the cut",    ExtendedOf(0x3FFD, 0xAAAAAAAAAAAAAAAB),   true},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Agrees(c.value), c.answers) << c.why;
  }
}

TEST(DecimalForm, OneProductAgreesOnEveryExponent) {
  std::mt19937_64 random(11);
  for (int biased = 1; biased < ExtendedMaxBiasedExponent; ++biased) {
    for (int k = 0; k < 3; ++k) {
      Agrees({false, biased, random() | (std::uint64_t{1} << 63)});
    }
    Agrees({false, biased, std::uint64_t{1} << 63});
    Agrees({false, biased, ~std::uint64_t{0}});
  }
}

// Values whose 18-digit integer lies within a few units of a step of the cut:
// an integer ending in 499 or 500 (or in 4994 or 4995, or in 49 or 50, for the
// other two ranges) scaled away by a power of ten, then moved by a few units
// in its last place. Both routes must be taken, and agree where the product
// answers.
TEST(DecimalForm, OneProductAgreesNearTheCut) {
  std::mt19937_64 random(12);
  const std::uint64_t steps[] = {499, 500, 4994, 4995, 49, 50, 999, 0};
  const std::uint64_t moduli[] = {1000, 1000, 10000, 10000, 100, 100, 1000, 1000};
  int answered = 0;
  int declined = 0;
  for (int i = 0; i < 200000; ++i) {
    const auto which = random() % std::size(steps);
    const std::uint64_t top = 100000000000000000 + random() % 900000000000000000;
    const std::uint64_t eighteen = top - top % moduli[which] + steps[which];
    const int power = static_cast<int>(random() % 9000) - 4500;
    const int shift = std::countl_zero(eighteen);
    ExtendedBits bits = {false, ExtendedExponentBias + 63 - shift, eighteen << shift};
    bits = ScaleByPowerOfTen(bits, power);
    bits.significand += random() % 17 - 8;
    if (bits.biasedExponent <= 0 || bits.biasedExponent >= ExtendedMaxBiasedExponent ||
        (bits.significand >> 63) == 0) {
      continue;
    }
    (Agrees(bits) ? answered : declined) += 1;
  }
  EXPECT_GT(answered, 100000);
  EXPECT_GT(declined, 1000);
}

// The scaling table holds the nearest values: where the rules' tables hold the
// same power, the entries are the same, and 10^(32h) × 10^(−32h) is 1 to within
// a unit of the last place.
TEST(DecimalForm, ScaleTableHoldsTheNearestPowers) {
  const auto entry = [](int h) { return DecimalScaleSteps[h - DecimalScaleLowest]; };
  EXPECT_EQ(entry(0).significand, std::uint64_t{1} << 63);
  EXPECT_EQ(entry(0).exponent, -63);
  for (int h = 1; h < 16; ++h) {
    EXPECT_EQ(entry(h).significand, PowersOfTenThirtyTwos[h - 1].significand) << h;
    EXPECT_EQ(entry(h).exponent, PowersOfTenThirtyTwos[h - 1].exponent) << h;
  }
  for (int m = 1; 16 * m <= 154; ++m) {
    EXPECT_EQ(entry(16 * m).significand, PowersOfTenFiveTwelves[m - 1].significand) << m;
    EXPECT_EQ(entry(16 * m).exponent, PowersOfTenFiveTwelves[m - 1].exponent) << m;
  }
  for (int h = 1; h <= 154; ++h) {
    EXPECT_LT(DistanceFromOne(entry(h).significand, entry(h).exponent, entry(-h).significand,
                              entry(-h).exponent),
              4)
        << h;
  }
}

// The one product's powers of ten carry at most three roundings, as its
// uncertainty allows: each 10^n with n ≥ 0 lies within 3 units of its last
// place of 10^n worked out exactly, and 10^n × 10^−n lies within 6 × 2^-64 of 1.
TEST(DecimalForm, OneProductPowersCarryThreeRoundings) {
  using decimal_form::DecimalScales;
  using decimal_form::ScaleHighest;
  using decimal_form::ScaleLowest;
  const auto entry = [](int n) { return DecimalScales[static_cast<std::size_t>(n - ScaleLowest)]; };

  std::vector<std::uint32_t> power = {1};  // 10^n, its lowest 32 bits first
  for (int n = 0; n <= ScaleHighest; ++n) {
    if (n > 0) {
      std::uint64_t carry = 0;
      for (std::uint32_t& word : power) {
        carry += std::uint64_t{word} * 10;
        word = static_cast<std::uint32_t>(carry);
        carry >>= 32;
      }
      if (carry != 0) power.push_back(static_cast<std::uint32_t>(carry));
    }
    // 10^n to 96 bits, as exact × 2^exactExponent with exact in [2^95, 2^96);
    // what lies below is cut.
    const std::size_t size = power.size();
    const auto word = [&](std::size_t i) { return i < size ? Uint128{power[size - 1 - i]} : 0; };
    const int unused = std::countl_zero(power.back());
    const Uint128 top = (word(0) << 96 | word(1) << 64 | word(2) << 32 | word(3)) << unused;
    const Uint128 exact = top >> 32;
    const int exactExponent = 32 * (static_cast<int>(size) - 3) - unused;
    // The entry in the same units: its last place is 2^32 of them, or 2^33
    // where its rounding reached the next power of two.
    const auto shift = entry(n).exponent - exactExponent;
    ASSERT_TRUE(shift == 32 || shift == 33) << n;
    const Uint128 value = Uint128{entry(n).significand} << shift;
    const Uint128 distance = value > exact ? value - exact : exact - value;
    EXPECT_LT(distance, Uint128{3} << 32) << n;
  }
  for (int n = 1; - n >= ScaleLowest; ++n) {
    EXPECT_LT(DistanceFromOne(entry(n).significand, entry(n).exponent, entry(-n).significand,
                              entry(-n).exponent),
              6)
        << n;
  }
}

}  // namespace
}  // namespace zarn
