// The x87 unit's own words, read and set by hand: the implementation of the
// floating-point unit on x86-64 (fpu_x87.cpp), and the real unit for the
// tests and checks that compare with it. x86-64 only.
//
// The compiler knows nothing about the control word, so it could move
// arithmetic across a load of it. Each helper is a volatile asm with a memory
// clobber, which keeps its order against the others.
#pragma once

#include <cstdint>

namespace zarn::x87 {

inline std::uint16_t ReadControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word)::"memory");
  return word;
}

inline void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" ::"m"(word) : "memory"); }

inline std::uint16_t ReadStatusWord() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=a"(word)::"memory");
  return word;
}

inline void ClearExceptionFlags() { asm volatile("fnclex" ::: "memory"); }

// fninit empties the register stack: the clobbers keep the compiler from
// holding a value there across it.
inline void Initialize() {
  asm volatile("fninit" ::
                   : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

// The 28-byte environment: control, status and tag word in the first, second
// and third 32-bit fields. fnstenv masks every exception, so the environment
// is loaded back at once.
struct Environment {
  std::uint16_t words[14];
};

inline Environment ReadEnvironment() {
  Environment environment;
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment)::"memory");
  return environment;
}

inline void LoadEnvironment(const Environment& environment) {
  asm volatile("fldenv %0" ::"m"(environment) : "memory");
}

// 0xFFFF when all eight registers of the register stack are empty.
inline std::uint16_t ReadTagWord() { return ReadEnvironment().words[4]; }

}  // namespace zarn::x87
