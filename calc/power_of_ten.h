// Scaling of an extended number by a power of ten, through three tables of
// the extended values nearest to their powers (power_of_ten_table.h).
#pragma once

namespace zarn {

// x × 10^n in 80-bit extended precision. n = 0 gives x unchanged; n ≥ 5120
// gives +infinity and n ≤ −5120 gives +0, whatever x is. Otherwise, with
// m = |n|, x is multiplied (n > 0) or divided (n < 0) by 10^(m mod 32), then,
// when not 1, by 10^(32 × ((m div 32) mod 16)), then, when not 1, by
// 10^(512 × (m div 512)); each step rounds as the control word in force says.
// Sets no mode, reads no flag, raises nothing itself, does not allocate.
//
//   ScaleByPowerOfTen(1, 126)  = round(round(1 × 10^30) × 10^96)
//   ScaleByPowerOfTen(x, -600) = round(round(x / 10^24) / 10^64) / 10^512
long double ScaleByPowerOfTen(long double x, int n);

}  // namespace zarn
