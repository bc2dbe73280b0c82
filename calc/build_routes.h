// The routes that the build compiles. calc/CMakeLists.txt defines them on
// zarn_calc, publicly, so that every target linking it compiles the same:
// ZARN_X86_64 for the x86-64 forms of the fast steps (digit_text.h,
// wide_division.h), and exactly one of ZARN_X87_UNIT and ZARN_SOFTWARE_UNIT
// for the floating-point unit (fpu.h). A file compiled without them would
// take the portable route without a word, and the tests of the x86-64 forms
// would compile to nothing; these checks stop such a build instead.
#pragma once

#if defined(__x86_64__) != defined(ZARN_X86_64)
#error "ZARN_X86_64 must be defined exactly when compiling for x86-64 (link zarn_calc)"
#endif

#if defined(ZARN_X87_UNIT) == defined(ZARN_SOFTWARE_UNIT)
#error "exactly one of ZARN_X87_UNIT and ZARN_SOFTWARE_UNIT must be defined (link zarn_calc)"
#endif

#if defined(ZARN_X87_UNIT) && !defined(ZARN_X86_64)
#error "the x87 unit exists only on x86-64"
#endif
