// The division of a 128-bit dividend by a 64-bit divisor: the divq
// instruction on x86-64, the unsigned __int128 division elsewhere (which
// compilers make a call to a library routine). The tests check the two
// against each other.
#pragma once

#ifdef ZARN_X86_64
#include "wide_division_x86.h"
#else
#include "wide_division_portable.h"
#endif

namespace zarn {

#ifdef ZARN_X86_64
using x86::DivideWide;
#else
using portable::DivideWide;
#endif
using portable::QuotientAndRemainder;

}  // namespace zarn
