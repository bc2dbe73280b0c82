#include "power_of_ten.h"

#include <limits>

#include "power_of_ten_table.h"

namespace zarn {

long double ScaleByPowerOfTen(long double x, int n) {
  if (n == 0) return x;
  if (n >= 5120) return std::numeric_limits<long double>::infinity();
  if (n <= -5120) return 0.0L;
  const unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  const long double ones = PowersOfTenOnes[m % 32];
  const unsigned thirtyTwos = (m / 32) % 16;
  const unsigned fiveTwelves = m / 512;
  if (n > 0) {
    x *= ones;
    if (thirtyTwos != 0) x *= PowersOfTenThirtyTwos[thirtyTwos - 1];
    if (fiveTwelves != 0) x *= PowersOfTenFiveTwelves[fiveTwelves - 1];
  } else {
    x /= ones;
    if (thirtyTwos != 0) x /= PowersOfTenThirtyTwos[thirtyTwos - 1];
    if (fiveTwelves != 0) x /= PowersOfTenFiveTwelves[fiveTwelves - 1];
  }
  return x;
}

}  // namespace zarn
