// Proves every entry of the power-of-ten tables with exact integer arithmetic,
// and on x86-64 against the x87 unit's own reading of each power.
#include "power_of_ten_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "build_routes.h"
#ifdef ZARN_X86_64
#include "x87_long_double.h"
#endif

namespace zarn {
namespace {

// Non-negative integer, least significant 32-bit limb first, no leading zero
// limbs, so that comparison can start from the limb count.
class BigUint {
public:
  explicit BigUint(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  static BigUint PowerOfTwo(unsigned n) { return BigUint(1).ShiftLeft(n); }

  static BigUint PowerOfTen(unsigned n) {
    BigUint r(1);
    while (n-- != 0) r.MultiplySmall(10);
    return r;
  }

  BigUint& MultiplySmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * m + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
    return *this;
  }

  BigUint& ShiftLeft(unsigned n) {
    if (limbs_.empty()) return *this;
    const unsigned bits = n % 32;
    if (bits != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t out = limb >> (32 - bits);
        limb = (limb << bits) | carry;
        carry = out;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), n / 32, 0);
    return *this;
  }

  // |a − b|.
  friend BigUint AbsDifference(const BigUint& a, const BigUint& b) {
    const bool aLess = Compare(a, b) < 0;
    BigUint r = aLess ? b : a;
    const BigUint& s = aLess ? a : b;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{r.limbs_[i]} - borrow -
                       (i < s.limbs_.size() ? std::int64_t{s.limbs_[i]} : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      r.limbs_[i] = static_cast<std::uint32_t>(t);
    }
    r.Trim();
    return r;
  }

  friend int Compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
      return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t i = a.limbs_.size(); i-- != 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// Whether significand × 2^q is within half an ulp (2^(q−1)) of 10^k, and so
// the nearest 64-bit-significand value to it. Everything is scaled by 2^u so
// that 10^k, significand × 2^q and 2^(q−1) are all integers.
bool IsNearestToPowerOfTen(std::uint64_t significand, int q, unsigned k) {
  const int u = std::max(0, 1 - q);
  const BigUint power = BigUint::PowerOfTen(k).ShiftLeft(static_cast<unsigned>(u));
  const BigUint value = BigUint(significand).ShiftLeft(static_cast<unsigned>(q + u));
  const BigUint halfUlp = BigUint::PowerOfTwo(static_cast<unsigned>(q - 1 + u));
  return Compare(AbsDifference(power, value), halfUlp) < 0;
}

::testing::AssertionResult IsExtendedNearestToPowerOfTen(PowerOfTen entry, unsigned k) {
  const std::string at = "10^" + std::to_string(k) + ": ";
  const int biased = entry.exponent + 16383 + 63;
  if (biased <= 0 || biased >= 0x7FFF) {
    return ::testing::AssertionFailure() << at << "not a finite normal number";
  }
  if ((entry.significand >> 63) == 0) {
    return ::testing::AssertionFailure() << at << "integer bit clear";
  }
  const int q = entry.exponent;
  if (!IsNearestToPowerOfTen(entry.significand, q, k)) {
    // AssertionResult streams each value on its own, so std::hex must be
    // applied here rather than passed to it.
    std::ostringstream hex;
    hex << std::hex << std::uppercase << entry.significand;
    return ::testing::AssertionFailure() << at << "significand 0x" << hex.str() << " × 2^" << q
                                         << " is not the nearest extended value";
  }
  return ::testing::AssertionSuccess();
}

// Entry i of each table holds 10^(first + step × i).
struct Table {
  const char* name;
  std::span<const PowerOfTen> entries;
  std::size_t expectedSize;
  unsigned first;
  unsigned step;
};

const Table kTables[] = {
    {"PowersOfTenOnes", PowersOfTenOnes, 32, 0, 1},
    {"PowersOfTenThirtyTwos", PowersOfTenThirtyTwos, 15, 32, 32},
    {"PowersOfTenFiveTwelves", PowersOfTenFiveTwelves, 9, 512, 512},
};

TEST(PowerOfTenTableTest, EveryEntryIsTheExtendedValueNearestItsPower) {
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.name);
    // ScaleByPowerOfTen indexes these tables up to these extents.
    ASSERT_EQ(table.entries.size(), table.expectedSize);
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const unsigned k = table.first + table.step * static_cast<unsigned>(i);
      EXPECT_TRUE(IsExtendedNearestToPowerOfTen(table.entries[i], k));
    }
  }
}

// The check must reject the neighbours of every entry, or it proves nothing.
TEST(PowerOfTenTableTest, NeighbouringSignificandsAreRejected) {
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.name);
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const unsigned k = table.first + table.step * static_cast<unsigned>(i);
      const PowerOfTen entry = table.entries[i];
      EXPECT_FALSE(IsNearestToPowerOfTen(entry.significand + 1, entry.exponent, k)) << "10^" << k;
      EXPECT_FALSE(IsNearestToPowerOfTen(entry.significand - 1, entry.exponent, k)) << "10^" << k;
    }
  }
}

#ifdef ZARN_X86_64
// The x87 unit reads each entry as the C library's correctly rounded reading
// of its power.
TEST(PowerOfTenTableTest, EveryEntryIsTheUnitsReadingOfItsPower) {
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.name);
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const unsigned k = table.first + table.step * static_cast<unsigned>(i);
      const PowerOfTen entry = table.entries[i];
      const ExtendedBits bits = {false, entry.exponent + 16383 + 63, entry.significand};
      const std::string text = "1e" + std::to_string(k);
      EXPECT_EQ(x87::ToLongDouble(bits), std::strtold(text.c_str(), nullptr)) << text;
    }
  }
}
#endif

}  // namespace
}  // namespace zarn
