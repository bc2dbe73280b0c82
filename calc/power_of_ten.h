// Scaling of an extended number by a power of ten, through three tables of
// the extended values nearest to their powers (power_of_ten_table.h).
#pragma once

#include "extended_bits.h"

namespace zarn {

// x × 10^n in 80-bit extended precision. n = 0 gives x unchanged; n ≥ 5120
// gives +infinity and n ≤ −5120 gives +0, whatever x is. Otherwise, with
// m = |n|, x is multiplied (n > 0) or divided (n < 0) by 10^(m mod 32), then,
// when not 1, by 10^(32 × ((m div 32) mod 16)), then, when not 1, by
// 10^(512 × (m div 512)); each step rounds to a 64-bit significand, to
// nearest with ties to even, as under both control words of the calculator.
// A step past the largest finite value gives infinity, and one below the
// normal range is rounded once to the subnormals, as the x87 unit gives them
// with those exceptions masked. Zeros and infinities keep their sign, a NaN
// is quieted, and an encoding that no arithmetic produces (an unnormal, a
// pseudo-infinity or pseudo-NaN) gives the unit's default NaN. Computes in
// integers: sets no mode, reads and raises no flag, does not allocate.
//
//   ScaleByPowerOfTen(1, 126)  = round(round(1 × 10^30) × 10^96)
//   ScaleByPowerOfTen(x, -600) = round(round(x / 10^24) / 10^64) / 10^512
ExtendedBits ScaleByPowerOfTen(ExtendedBits x, int n);

}  // namespace zarn
