// The extended arithmetic in integers, step by step, against a long-hand
// rounding of the exact value in unsigned __int128 and, on x86-64, against
// the x87 unit itself. The rows of the product and rounding tables name the
// path they take, and the long-hand rounding confirms it: a tie, a round-up
// that carries into a new power of two, or neither.
#include "integer_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "build_routes.h"
#include "extended.h"
#ifdef ZARN_X86_64
#include "x87_long_double.h"
#include "x87_reference.h"
#endif

namespace zarn::integer_extended {
namespace {

using test::Hex;

constexpr std::uint64_t Top = std::uint64_t{1} << 63;
constexpr std::uint64_t AllOnes = ~std::uint64_t{0};
constexpr std::int64_t NoFloor = std::numeric_limits<std::int64_t>::min();

enum class Path { Plain, Tie, Carry };

const char* NameOf(Path path) {
  switch (path) {
    case Path::Plain:
      return "plain";
    case Path::Tie:
      return "tie";
    case Path::Carry:
      return "carry";
  }
  return "";
}

struct LongHand {
  Extended value;
  Path path;
};

// n × 2^exponent, plus a part below n's last bit when `sticky`, rounded to
// nearest, ties to even, one bit at a time: bits go off the bottom until n
// fits in 64 bits and its last place is at least 2^floor. The result
// normalized, as the code keeps values on the grid.
LongHand Round(Uint128 n, std::int64_t exponent, bool sticky, std::int64_t floor) {
  bool half = false;  // the last bit that went
  while ((n >> 64) != 0 || exponent < floor) {
    if (n == 0 && !half) return {{0, 0}, Path::Plain};  // below half of any place
    sticky = sticky || half;
    half = (n & 1) != 0;
    n >>= 1;
    ++exponent;
  }
  const bool up = half && (sticky || (n & 1) != 0);
  n += up ? 1 : 0;
  Path path = half && !sticky ? Path::Tie : Path::Plain;
  if (up && (n & (n - 1)) == 0) path = Path::Carry;  // every kept bit was 1
  if ((n >> 64) != 0) {
    n >>= 1;
    ++exponent;
  }
  if (n == 0) return {{0, 0}, path};
  const int shift = std::countl_zero(static_cast<std::uint64_t>(n));
  return {{static_cast<std::uint64_t>(n) << shift, exponent - shift}, path};
}

LongHand ExactProduct(Extended a, Extended b, std::int64_t floor) {
  return Round(static_cast<Uint128>(a.significand) * b.significand, a.exponent + b.exponent, false,
               floor);
}

// a / b in two long divisions: 64 quotient bits of a × 2^64, then 63 more of
// the remainder; what remains after that is the sticky part.
LongHand ExactQuotient(Extended a, Extended b, std::int64_t floor) {
  const Uint128 high = (static_cast<Uint128>(a.significand) << 64) / b.significand;
  const Uint128 rest = (static_cast<Uint128>(a.significand) << 64) % b.significand;
  const Uint128 low = (rest << 63) / b.significand;
  const bool sticky = (rest << 63) % b.significand != 0;
  return Round(high << 63 | low, a.exponent - b.exponent - 127, sticky, floor);
}

// The same value; a zero's exponent means nothing.
::testing::AssertionResult Same(Extended ours, Extended expected) {
  if (ours.significand == expected.significand &&
      (ours.exponent == expected.exponent || ours.significand == 0)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << ours.significand << " × 2^" << std::dec << ours.exponent << ", expected "
         << std::hex << expected.significand << " × 2^" << std::dec << expected.exponent;
}

#ifdef ZARN_X86_64
// A normal value as the unit's long double.
long double OnUnit(Extended a) {
  return x87::ToLongDouble(
      {false, static_cast<int>(a.exponent + 63 + ExtendedExponentBias), a.significand});
}

// The unit's product or quotient with every exception masked, as encoded.
template <typename Step>
ExtendedBits UnitResult(Step step) {
  long double result = 0.0L;
  reference::Masked([&] {
    result = step();
    x87::KeepInOrder(result);
  });
  return x87::BitsOf(result);
}
#endif

// Results of the products by the row's significands, at exponents that put
// them in the normal range, on the subnormal grid, or past the largest value.
constexpr std::int64_t Normal = -64;
constexpr std::int64_t SubnormalPlace = MinNormalExponent - 64;  // result's place 2^MinNormal
constexpr std::int64_t HalfTheSmallest = MinNormalExponent - 127;
constexpr std::int64_t PastTheLargest = MaxNormalExponent + 1;

struct ProductCase {
  const char* why;
  std::uint64_t a;
  std::uint64_t b;
  std::int64_t exponent;  // of the product of the significands' last places
  Path path;
};

// 0xAAAAAAAAAAAAAAAE × 0xC000000000000000 = 2^127 + 2^65 + 2^63: a tie with
// an even significand; 0x...B2 makes it odd. (2^127 − 2) / (2^63 + 1) times
// 2^63 + 1 is 2^127 − 2, whose top 64 bits after the shift are all ones.
constexpr std::uint64_t EvenTie = 0xAAAAAAAAAAAAAAAE;
constexpr std::uint64_t OddTie = 0xAAAAAAAAAAAAAAB2;
constexpr std::uint64_t NearlyHalf = Top + 1;
constexpr std::uint64_t CarryPartner =
    static_cast<std::uint64_t>(((Uint128{1} << 127) - 2) / NearlyHalf);

// clang-format off
const ProductCase ProductCases[] = {
    // why                                       a                   b                   exponent         path
    {"exact, top bit clear",                     Top,                Top,                Normal,          Path::Plain},
    {"largest significands, top bit set",        AllOnes,            AllOnes,            Normal,          Path::Plain},
    {"tie, top bit set, stays even",             0xC000000000000000, EvenTie,            Normal,          Path::Tie},
    {"tie, top bit set, rounds up to even",      0xC000000000000000, OddTie,             Normal,          Path::Tie},
    {"tie, top bit clear, rounds up to even",    0xC000000000000000, Top + 1,            Normal,          Path::Tie},
    {"tie, top bit clear, stays even",           0xC000000000000000, Top + 3,            Normal,          Path::Tie},
    {"round-up carries to the next power",       NearlyHalf,         CarryPartner,       Normal,          Path::Carry},
    {"subnormal tie stays even",                 Top,                Top + 1,            SubnormalPlace,  Path::Tie},
    {"subnormal tie rounds up to even",          Top,                Top + 3,            SubnormalPlace,  Path::Tie},
    {"subnormal rounds up into the normals",     NearlyHalf,         CarryPartner,       SubnormalPlace,  Path::Carry},
    {"half the smallest subnormal ties to 0",    Top,                Top,                HalfTheSmallest, Path::Tie},
    {"above half the smallest rounds up",        Top,                Top + 1,            HalfTheSmallest, Path::Carry},
    {"below half the smallest: zero",            AllOnes,            AllOnes,            HalfTheSmallest - 2, Path::Plain},
    {"past the largest value: overflowed",       AllOnes,            AllOnes,            PastTheLargest,  Path::Plain},
};
// clang-format on

TEST(IntegerExtended, ProductsRoundAsLongHand) {
  for (const ProductCase& c : ProductCases) {
    SCOPED_TRACE(c.why);
    // The exponent is split between the operands, as in a real product.
    const Extended a = {c.a, c.exponent / 2};
    const Extended b = {c.b, c.exponent - c.exponent / 2};
    const LongHand onGrid = ExactProduct(a, b, MinNormalExponent);
    EXPECT_STREQ(NameOf(onGrid.path), NameOf(c.path));
    EXPECT_TRUE(Same(ProductOnGrid(a, b), onGrid.value));
    if (c.exponent == Normal) {
      EXPECT_TRUE(Same(Product(a, b), ExactProduct(a, b, NoFloor).value));
    }
#ifdef ZARN_X86_64
    EXPECT_EQ(Hex(EncodingOf(false, ProductOnGrid(a, b))),
              Hex(UnitResult([&] { return OnUnit(a) * OnUnit(b); })));
#endif
  }
}

TEST(IntegerExtended, AnOverflowedProductEncodesAsInfinity) {
  const Extended largest = {AllOnes, MaxNormalExponent};
  const Extended product = ProductOnGrid(largest, {Top, -62});  // × 2
  EXPECT_TRUE(Overflowed(product));
  EXPECT_EQ(Hex(EncodingOf(true, product)), "FFFF8000000000000000");
}

// The operands of a quotient a / b whose exponents differ by `exponent`,
// split between them so that both are normal, with b as a factor.
struct QuotientOperands {
  Extended a;
  Extended b;
  Factor f;
};

QuotientOperands QuotientOperandsOf(std::uint64_t a, std::uint64_t b, std::int64_t exponent) {
  const Extended dividend = {a, exponent / 2 - 63};
  const Extended divisor = {b, exponent / 2 - exponent - 63};
  return {dividend, divisor, {divisor, ReciprocalOf(divisor.significand)}};
}

struct QuotientCase {
  const char* why;
  std::uint64_t a;
  std::uint64_t b;
  std::int64_t exponent;  // a's exponent minus b's
};

// clang-format off
const QuotientCase QuotientCases[] = {
    // why                                     a                   b                   exponent
    {"a below b, exact",                       Top,                0xC000000000000000, 0},
    {"a at least b, exact",                    0xC000000000000000, Top,                0},
    {"a third rounds up",                      Top,                0xC000000000000000, 1},
    {"largest over smallest",                  AllOnes,            Top,                0},
    {"nearly one below",                       AllOnes - 1,        AllOnes,            0},
    {"nearly two above",                       AllOnes,            Top + 1,            0},
    {"a subnormal quotient",                   0xB504F333F9DE6484, 0xC90FDAA22168C235, MinNormalExponent - 20},
    {"just above a subnormal tie rounds up",   Top + 1,            AllOnes,            MinNormalExponent + 63},
    {"a quotient far below the subnormals",    Top,                AllOnes,            MinNormalExponent - 70},
};
// clang-format on

// By a divisor through its reciprocal, as the scaling divides, and by any
// divisor through the wide division; both against the long-hand quotient.
TEST(IntegerExtended, QuotientsRoundAsLongHand) {
  for (const QuotientCase& c : QuotientCases) {
    SCOPED_TRACE(c.why);
    const auto [a, b, f] = QuotientOperandsOf(c.a, c.b, c.exponent);
    const LongHand onGrid = ExactQuotient(a, b, MinNormalExponent);
    EXPECT_TRUE(Same(QuotientOnGrid(a, f), onGrid.value));
    if (c.exponent >= MinNormalExponent + 64) {
      const Extended exact = ExactQuotient(a, b, NoFloor).value;
      EXPECT_TRUE(Same(Quotient(a, b), exact));
      EXPECT_TRUE(Same(Quotient(a, f), exact));
    }
#ifdef ZARN_X86_64
    EXPECT_EQ(Hex(EncodingOf(false, QuotientOnGrid(a, f))),
              Hex(UnitResult([&] { return OnUnit(a) / OnUnit(b); })));
#endif
  }
}

// Every factor of the scaling's tables, and a few other divisors.
std::vector<Factor> FactorsToCheck() {
  std::vector<Factor> factors(OnesFactors.begin(), OnesFactors.end());
  factors.insert(factors.end(), ThirtyTwosFactors.begin(), ThirtyTwosFactors.end());
  factors.insert(factors.end(), FiveTwelvesFactors.begin(), FiveTwelvesFactors.end());
  for (const std::uint64_t d : {Top + 1, AllOnes, 0xC000000000000001}) {
    factors.push_back({{d, 0}, ReciprocalOf(d)});
  }
  return factors;
}

// Numerators at both ends of the range, next to the divisor, and at random.
std::vector<std::uint64_t> NumeratorsFor(std::uint64_t d, std::mt19937_64& random) {
  std::vector<std::uint64_t> numerators = {Top, Top + 1, d, AllOnes - 1, AllOnes};
  if (d != AllOnes) numerators.push_back(d + 1);
  if (d != Top) numerators.push_back(d - 1);
  for (int i = 0; i < 200; ++i) numerators.push_back(random() | Top);
  return numerators;
}

// The estimate lies below the exact quotient X, by less than
// QuotientEstimateError: X worked out long-hand in two divisions.
TEST(IntegerExtended, TheQuotientEstimateLiesWithinItsBound) {
  std::mt19937_64 random(5);
  int failures = 0;
  for (const Factor& f : FactorsToCheck()) {
    const std::uint64_t d = f.value.significand;
    for (const std::uint64_t a : NumeratorsFor(d, random)) {
      const int shift = a >= d ? 1 : 0;
      const Uint128 first = (static_cast<Uint128>(a) << (64 - shift)) / d;
      const Uint128 rest = (static_cast<Uint128>(a) << (64 - shift)) % d;
      const Uint128 floor = first << 64 | (rest << 64) / d;  // ⌊X⌋
      const bool exact = (rest << 64) % d == 0;
      const Uint128 estimate = QuotientEstimateOf({a, 0}, f).estimate;
      const bool within = estimate <= floor && floor - estimate < QuotientEstimateError &&
                          (estimate < floor || !exact);
      if (!within && ++failures <= 5) ADD_FAILURE() << std::hex << a << " / " << d;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Quotients by a factor from its estimate, against the plain quotients
// through the wide division: in the normal range, and on the subnormal grid
// with 0 to 66 of the quotient's 64 bits rounded away.
TEST(IntegerExtended, QuotientsByAFactorAreThePlainQuotients) {
  std::mt19937_64 random(6);
  int mismatches = 0;
  const auto report = [&](Extended a, const Factor& f) {
    if (++mismatches <= 5) {
      ADD_FAILURE() << std::hex << a.significand << " × 2^" << std::dec << a.exponent << " / "
                    << std::hex << f.value.significand;
    }
  };
  for (const Factor& f : FactorsToCheck()) {
    const Extended b = {f.value.significand, 0};
    const Factor atZero = {b, f.reciprocal};
    for (const std::uint64_t significand : NumeratorsFor(b.significand, random)) {
      for (const std::int64_t exponent :
           {std::int64_t{0}, MinNormalExponent + 63, MinNormalExponent + 40, MinNormalExponent + 1,
            MinNormalExponent, MinNormalExponent - 1, MinNormalExponent - 2}) {
        const Extended a = {significand, exponent};
        if (exponent == 0 && !Same(Quotient(a, atZero), Quotient(a, b))) report(a, atZero);
        if (!Same(QuotientOnGrid(a, atZero), QuotientOnGrid(a, b))) report(a, atZero);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every step of the scaling, multiplying and dividing, against the plain
// product and quotient: numerators at the ends, next to the factor and to the
// step's doubling threshold, at random, and odd integers of every length from
// 1 to 64 bits, some of whose products with a factor tie exactly.
TEST(IntegerExtended, ScalingStepsAreThePlainProductsAndQuotients) {
  std::mt19937_64 random(7);
  int mismatches = 0;
  int ties = 0;
  const auto check = [&](const ScalingStep& step) {
    std::vector<std::uint64_t> numerators = NumeratorsFor(step.factor.significand, random);
    if (step.doublingBelow > Top) {
      numerators.insert(numerators.end(), {step.doublingBelow - 1, step.doublingBelow});
    }
    for (int bits = 1; bits <= 64; ++bits) {
      const std::uint64_t odd = (random() >> (64 - bits)) | 1 | (std::uint64_t{1} << (bits - 1));
      numerators.push_back(odd << (64 - bits));
    }
    for (const std::uint64_t significand : numerators) {
      const Extended a = {significand, -63};
      const Extended plain = step.divides ? Quotient(a, step.factor) : Product(a, step.factor);
      if (!Same(Stepped(a, step), plain) && ++mismatches <= 5) {
        ADD_FAILURE() << std::hex << significand << (step.divides ? " / " : " × ")
                      << step.factor.significand;
      }
      const Uint128 exact = static_cast<Uint128>(significand) * step.factor.significand;
      const int shift = std::countl_zero(static_cast<std::uint64_t>(exact >> 64));
      if (!step.divides && static_cast<std::uint64_t>(exact << shift) == Top) ++ties;
    }
  };
  // Each power's product and quotient.
  const auto checkSteps = [&](const auto& table) {
    for (const auto& steps : table) {
      for (const ScalingStep& step : steps) check(step);
    }
  };
  checkSteps(OnesSteps);
  checkSteps(ThirtyTwosSteps);
  checkSteps(FiveTwelvesSteps);
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(ties, 0);
}

struct NearHalfCase {
  const char* why;
  std::uint64_t a;
  std::uint64_t b;
  std::int64_t exponent;  // a's exponent minus b's
  bool plainQuotient;     // whether the estimate leaves it to the plain quotient
};

constexpr std::uint64_t Ten = 0xA000000000000000;
constexpr std::uint64_t Hundred = 0xC800000000000000;
constexpr std::uint64_t Thousand = 0xFA00000000000000;
constexpr std::uint64_t TenTo27 = OnesFactors[27].value.significand;
constexpr std::uint64_t TenTo29 = OnesFactors[29].value.significand;
constexpr std::uint64_t TenTo30 = OnesFactors[30].value.significand;
constexpr std::uint64_t TenTo31 = OnesFactors[31].value.significand;
constexpr std::uint64_t TenTo96 = ThirtyTwosFactors[2].value.significand;

// Quotients near a half of their last place (the distances in units of the
// estimate's last place, 2^-64 of the quotient's), and exact ones, which lie
// on a half when one is rounded away: the estimate falls below the exact
// quotient, by up to 5 units.
// clang-format off
const NearHalfCase NearHalfCases[] = {
    // why                                          a                   b         exponent               plain
    {"0.79 above a half, the estimate on it",       0x963ABDFA31B63804, TenTo29,  0,                     true},
    {"0.63 above a half, the estimate 2 below",     0xB07D255DFE9FA2CD, TenTo30,  0,                     true},
    {"0.53 above a half by 10^96, 2 below",         0xAD529388DE5B8B29, TenTo96,  0,                     true},
    {"1.01 below a half, the estimate 2 below",     0xB49CA8238ACA8B61, TenTo31,  0,                     true},
    {"3.71 above a half, the estimate 2 above",     0xA5020B6161D27577, TenTo27,  0,                     false},
    {"10.3 below a half, the estimate 12 below",    0x9347C0394124C26D, TenTo29,  0,                     false},
    {"a = b: the estimate lies below 2^127",        TenTo31,            TenTo31,  0,                     false},
    {"exactly 1.5 subnormal places ties up",        Ten + Ten / 2,      Ten,      MinNormalExponent,     true},
    {"exactly 2.5 subnormal places ties down",      Hundred,            Ten,      MinNormalExponent + 1, true},
    {"exactly 1.5 places, a below b, ties up",      Hundred / 4 * 3,    Hundred,  MinNormalExponent + 1, true},
    {"exactly 2.5 places, a below b, ties down",    Thousand / 8 * 5,   Thousand, MinNormalExponent + 2, true},
    {"exactly half the smallest ties to 0",         Ten,                Ten,      MinNormalExponent - 1, true},
    {"exactly 3 places",                            Ten + Ten / 2,      Ten,      MinNormalExponent + 1, false},
};
// clang-format on

TEST(IntegerExtended, QuotientsNearAHalfRoundAsLongHand) {
  for (const NearHalfCase& c : NearHalfCases) {
    SCOPED_TRACE(c.why);
    const auto [a, b, f] = QuotientOperandsOf(c.a, c.b, c.exponent);
    const QuotientEstimate q = QuotientEstimateOf(a, f);
    // The place the estimate is rounded at, in its own last places.
    const std::int64_t place = std::max<std::int64_t>(64, MinNormalExponent - q.exponent);
    const Uint128 half = Uint128{1} << (place - 1);
    EXPECT_EQ(NearAHalf(q.estimate & (half + half - 1), half), c.plainQuotient);
    EXPECT_TRUE(Same(QuotientOnGrid(a, f), ExactQuotient(a, b, MinNormalExponent).value));
    if (c.exponent == 0) {
      EXPECT_TRUE(Same(Quotient(a, f), ExactQuotient(a, b, NoFloor).value));
      const ScalingStep step = QuotientStep({b.significand, static_cast<int>(b.exponent)});
      EXPECT_TRUE(Same(Stepped(a, step), ExactQuotient(a, b, NoFloor).value));
    }
#ifdef ZARN_X86_64
    EXPECT_EQ(Hex(EncodingOf(false, QuotientOnGrid(a, f))),
              Hex(UnitResult([&] { return OnUnit(a) / OnUnit(b); })));
#endif
  }
}

// A quotient of all ones that rounds up: RoundedQuotient carries into the
// next power of two.
TEST(IntegerExtended, ARoundedQuotientCarries) {
  const Extended carried = RoundedQuotient(AllOnes, Top, Top + 1, -64);
  EXPECT_TRUE(Same(carried, {Top, -63}));
  EXPECT_TRUE(Same(RoundedQuotient(AllOnes, Top - 1, AllOnes, -64), {AllOnes, -64}));
}

struct RoundingCase {
  const char* why;
  std::uint64_t significand;
  int dropped;
  Path path;
};

// clang-format off
const RoundingCase RoundingCases[] = {
    // why                                   significand          dropped  path
    {"below half",                           0x8000000000000001,  2,       Path::Plain},
    {"above half",                           0x8000000000000003,  2,       Path::Plain},
    {"tie, even stays",                      0x8000000000000001,  1,       Path::Tie},
    {"tie, odd rounds up",                   0x8000000000000003,  1,       Path::Tie},
    {"every bit kept set carries",           AllOnes,             1,       Path::Carry},
    {"a whole word, above half, gives 1",    0x8000000000000001,  64,      Path::Carry},
    {"a whole word, a tie goes to zero",     Top,                 64,      Path::Tie},
    {"a whole word below half",              Top - 1,             64,      Path::Plain},
    {"a tie in the middle, even",            0x8000000080000000,  32,      Path::Tie},
    {"a tie in the middle, odd",             0x8000000180000000,  32,      Path::Tie},
};
// clang-format on

// The ties of RoundedAway, and through it of RoundedToInteger, which rounds
// as frndint does.
TEST(IntegerExtended, RoundedAwayTiesToEven) {
  for (const RoundingCase& c : RoundingCases) {
    SCOPED_TRACE(c.why);
    const LongHand expected = Round(c.significand, -c.dropped, false, 0);
    EXPECT_STREQ(NameOf(expected.path), NameOf(c.path));
    const std::uint64_t integer = expected.value.significand == 0
                                      ? 0
                                      : expected.value.significand >> -expected.value.exponent;
    EXPECT_EQ(RoundedAway(c.significand, c.dropped), integer);
    EXPECT_EQ(RoundedToInteger({c.significand, -c.dropped}), integer);
  }
}

TEST(IntegerExtended, RoundedToIntegerOutsideTheFraction) {
  EXPECT_EQ(RoundedToInteger({0, 0}), 0u);
  EXPECT_EQ(RoundedToInteger({Top, -62}), 2u);                 // exact, no bit dropped
  EXPECT_EQ(RoundedToInteger({0xC000000000000000, -63}), 2u);  // 1.5, odd: up
  EXPECT_EQ(RoundedToInteger({0xA000000000000000, -62}), 2u);  // 2.5, even: down
  EXPECT_EQ(RoundedToInteger({AllOnes, -65}), 0u);             // below one half
}

struct EncodingCase {
  const char* why;
  ExtendedBits bits;
  ExtendedBits encoded;  // EncodingOf(ValueOf(bits))
};

// clang-format off
const EncodingCase EncodingCases[] = {
    // why                                        bits                                        encoded again
    {"zero",                                      ExtendedOf(0x0000, 0x0000000000000000),     ExtendedOf(0x0000, 0x0000000000000000)},
    {"the smallest subnormal",                    ExtendedOf(0x0000, 0x0000000000000001),     ExtendedOf(0x0000, 0x0000000000000001)},
    {"the largest subnormal",                     ExtendedOf(0x0000, 0x7FFFFFFFFFFFFFFF),     ExtendedOf(0x0000, 0x7FFFFFFFFFFFFFFF)},
    {"a pseudo-denormal reads as the normal",     ExtendedOf(0x0000, 0x8000000000000001),     ExtendedOf(0x0001, 0x8000000000000001)},
    {"the smallest normal",                       ExtendedOf(0x0001, 0x8000000000000000),     ExtendedOf(0x0001, 0x8000000000000000)},
    {"the largest finite",                        ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF),     ExtendedOf(0x7FFE, 0xFFFFFFFFFFFFFFFF)},
};
// clang-format on

TEST(IntegerExtended, EncodingOfValueOfIsTheCanonicalEncoding) {
  for (const EncodingCase& c : EncodingCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Hex(EncodingOf(false, ValueOf(c.bits))), Hex(c.encoded));
  }
  EXPECT_EQ(Hex(BitsOf(true, Normalized(1))), "BFFF8000000000000000");
}

}  // namespace
}  // namespace zarn::integer_extended
