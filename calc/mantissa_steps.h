// The steps of the operand conversion's mantissa accumulator once it has left
// the exact integers, in integers (integer_extended.h): A × 10, then + digit,
// each rounded to 64 bits, ties to even, as the x87 unit rounds them.
//
// Once the last place of A is 2^5 or coarser, half of it exceeds every digit,
// so adding a digit changes nothing and each step is only A × 10, rounded.
// TimesThousand does three of these steps at once.
#pragma once

#include <array>
#include <cstdint>

#include "integer_extended.h"

namespace zarn::mantissa_steps {

using integer_extended::Extended;
using integer_extended::Rounded;
using integer_extended::Uint128;

// A × 10, rounded. With S the significand, 10 × S = 8 × (S + ⌊S / 4⌋) +
// 2 × (S mod 4): the sum S + ⌊S / 4⌋ is what remains once three bits are
// dropped, and when it carries beyond 64 bits (10 × S has 68 bits) one more
// goes. Adding in place of multiplying keeps the step short.
constexpr Extended TimesTen(Extended a) {
  const std::uint64_t s = a.significand;
  const unsigned lowTwo = static_cast<unsigned>(s & 3);
  const std::uint64_t sum = s + (s >> 2);
  std::uint64_t significand;
  std::int64_t exponent;
  bool roundsUp;
  if (sum >= s) {
    // Three bits dropped: 2 × (S mod 4) against the half, 4.
    significand = sum;
    exponent = a.exponent + 3;
    roundsUp = lowTwo == 3 || (lowTwo == 2 && (sum & 1) != 0);
  } else {
    // Four bits dropped: 8 × (sum mod 2) + 2 × (S mod 4) against the half, 8.
    significand = (std::uint64_t{1} << 63) | (sum >> 1);
    exponent = a.exponent + 4;
    roundsUp = (sum & 1) != 0 && (lowTwo != 0 || (significand & 1) != 0);
  }
  if (roundsUp && ++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++exponent;
  }
  return {significand, exponent};
}

// From this exponent on, a digit added to A changes nothing.
inline constexpr int DigitsVanishFrom = 5;

// A × 10, then + digit, each rounded; A is normal. The accumulator leaves the
// integer at 2^60 or more, so the exponent here is never negative.
inline Extended TimesTenPlus(Extended a, unsigned digit) {
  const Extended product = TimesTen(a);
  if (product.exponent >= DigitsVanishFrom || digit == 0) return product;
  // In units of the last place 2^e, the digit adds digit >> e to the
  // significand and digit mod 2^e below it, which is rounded away.
  const auto e = static_cast<unsigned>(product.exponent);
  std::uint64_t sum = product.significand + (digit >> e);
  if (sum < product.significand) {
    // Carried beyond 64 bits: one more bit goes.
    return Rounded((static_cast<Uint128>(product.significand) << e) + digit, 0);
  }
  const unsigned below = digit & ((1u << e) - 1);
  const unsigned half = e == 0 ? 1 : 1u << (e - 1);
  if (e != 0 && (below > half || (below == half && (sum & 1) != 0)) && ++sum == 0) {
    return {std::uint64_t{1} << 63, product.exponent + 1};
  }
  return {sum, product.exponent};
}

// Three steps of TimesTen at once. Written with the rounding error e(i) of
// step i in units of A's last place, the three steps give exactly
//
//   A3 × 2^D = 1000 × A + E,   E = 100 × e1 + 10 × e2 × 2^d1 + e3 × 2^(d1 + d2)
//
// where d(i), 3 or 4, is the count of bits that step i drops and D their sum.
// Which d(i) occur depends on where A's significand lies between 2^63 and
// 2^64: four classes, split at three thresholds. Each e(i) depends only on the
// lowest d(i) bits of what step i multiplies (ten times them is even), and
// carries only run upwards, so E depends only on the lowest D − 2 bits of A's
// significand. So A3 is ⌊1000 × A / 2^D⌋ plus a small adjustment that depends
// only on the class and the lowest D ≤ 10 bits: one multiplication, one shift
// and one look-up in a table, which waits only for those bits.
namespace detail {

inline constexpr int ResidueBits = 10;
inline constexpr std::uint64_t ResidueMask = (std::uint64_t{1} << ResidueBits) - 1;
inline constexpr int ClassCount = 4;

// The significand times ten drops four bits from this significand on.
inline constexpr std::uint64_t FourBitsFrom =
    static_cast<std::uint64_t>(((Uint128{1} << 67) + 9) / 10);

constexpr Extended ThreeSteps(std::uint64_t significand) {
  return TimesTen(TimesTen(TimesTen({significand, 0})));
}

// The smallest significand in [low, high) for which `reaches` holds, where it
// holds from some point on up to `high`.
template <typename Predicate>
constexpr std::uint64_t FirstWhere(std::uint64_t low, std::uint64_t high, Predicate reaches) {
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (reaches(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The classes, by the bits the three steps drop: 3 3 3 (D = 9) below the
// first threshold, 3 3 4 below the second, 3 4 3 below FourBitsFrom, 4 3 3
// from there on (D = 10 for all three).
inline constexpr std::uint64_t Lowest = std::uint64_t{1} << 63;
inline constexpr std::uint64_t ThirdStepDropsFourFrom =
    FirstWhere(Lowest, FourBitsFrom, [](std::uint64_t s) { return ThreeSteps(s).exponent == 10; });
inline constexpr std::uint64_t SecondStepDropsFourFrom =
    FirstWhere(ThirdStepDropsFourFrom, FourBitsFrom, [](std::uint64_t s) {
      return TimesTen({s, 0}).significand >= FourBitsFrom;
    });

constexpr unsigned ClassOf(std::uint64_t significand) {
  return static_cast<unsigned>(significand >= ThirdStepDropsFourFrom) +
         static_cast<unsigned>(significand >= SecondStepDropsFourFrom) +
         static_cast<unsigned>(significand >= FourBitsFrom);
}

constexpr int DroppedBits(unsigned classIndex) { return classIndex == 0 ? 9 : 10; }

// The first significand of each class.
inline constexpr std::array<std::uint64_t, ClassCount> ClassStarts = {
    Lowest, ThirdStepDropsFourFrom, SecondStepDropsFourFrom, FourBitsFrom};

// The adjustment A3 − ⌊1000 × A / 2^D⌋ for each residue of the significand's
// lowest bits, one byte per class, worked out on one significand of that
// class with that residue.
inline constexpr auto Adjustments = [] {
  std::array<std::uint32_t, ResidueMask + 1> table{};
  for (unsigned c = 0; c < ClassCount; ++c) {
    for (std::uint64_t residue = 0; residue <= ResidueMask; ++residue) {
      const std::uint64_t start = ClassStarts[c];
      const std::uint64_t s = start + ((residue - start) & ResidueMask);
      const Extended a3 = ThreeSteps(s);
      // a3.exponent exceeds D only when the last step carried to 2^64; the
      // value is the same either way.
      const int dropped = DroppedBits(c);
      const Uint128 exact = (Uint128{a3.significand} << a3.exponent) >> dropped;
      const Uint128 truncated = (Uint128{s} * 1000) >> dropped;
      const auto adjustment =
          static_cast<std::uint8_t>(static_cast<std::uint64_t>(exact - truncated));
      table[residue] |= std::uint32_t{adjustment} << (8 * c);
    }
  }
  return table;
}();

}  // namespace detail

// A × 10 × 10 × 10, each product rounded; A is normal. Free of branches on
// the class, which is as good as random from one block to the next, and with
// the multiplication waiting for nothing but A.
inline Extended TimesThousand(Extended a) {
  using namespace detail;
  const std::uint64_t s = a.significand;
  const Uint128 product = Uint128{s} * 1000;
  const unsigned c = ClassOf(s);
  const bool dropsNine = s < ThirdStepDropsFourFrom;  // the first class
  const int dropped = dropsNine ? 9 : 10;
  const auto truncated = static_cast<std::uint64_t>(dropsNine ? product >> 9 : product >> 10);
  const auto adjustment = static_cast<std::int8_t>(Adjustments[s & ResidueMask] >> (8 * c));
  // Near 2^64 the adjusted A3 may need a 65th bit: the last step rounded up
  // to 2^64.
  constexpr std::uint64_t nearTop = ~std::uint64_t{0} - 127;
  if ((product >> (64 + dropped)) != 0 || truncated > nearTop) {
    const Uint128 exact =
        (product >> dropped) + static_cast<Uint128>(static_cast<std::int64_t>(adjustment));
    if ((exact >> 64) != 0) return {std::uint64_t{1} << 63, a.exponent + dropped + 1};
    return {static_cast<std::uint64_t>(exact), a.exponent + dropped};
  }
  return {truncated + static_cast<std::uint64_t>(static_cast<std::int64_t>(adjustment)),
          a.exponent + dropped};
}

}  // namespace zarn::mantissa_steps
