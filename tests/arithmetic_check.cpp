// Checks RoundOperand and ComputeExtended against the x87 unit itself
// (x87_reference.h): the narrowing store to a double and the four operations
// on long double, faults read from the unit's flags. Seeded random operands,
// with many around the places where rounding decides (ties, carries into the
// next binade, cancellation, the subnormal range, the overflow threshold);
// prints the first mismatches and fails on any. As the calculation runs in
// integers, it must also leave every flag clear. The reference runs on the
// x87 unit whichever unit the calculation uses. The command's own form,
// ComputeOnRoundedOperands, is checked against RoundOperand and
// ComputeExtended on pairs of extended operands.
//
//   arithmetic_check [count] [seed]     (default 200000 of each, seed 1)
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "arithmetic.h"
#include "calc_operation.h"
#include "errors.h"
#include "extended.h"
#include "extended_bits.h"
#include "fpu.h"
#include "random_check.h"
#include "x87_long_double.h"
#include "x87_reference.h"
#include "x87_words.h"

namespace {

namespace x87 = zarn::x87;

using zarn::TCalcOperation;

using zarn::test::Hex;

std::string Hex(long double value) { return Hex(x87::BitsOf(value)); }

std::string Hex(double value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return text;
}

// ---------------------------------------------------------------------------
// The unit's own results (x87_reference.h), as texts to compare.

std::string ReferenceRound(long double value) {
  const zarn::reference::Rounded rounded = zarn::reference::Round(value);
  return rounded.fault ? "EOverflow" : Hex(rounded.value);
}

std::string ReferenceCompute(double first, TCalcOperation operation, double second) {
  const zarn::reference::Computed computed = zarn::reference::Compute(first, operation, second);
  if (!computed.fault) return Hex(computed.value);
  switch (*computed.fault) {
    case zarn::TMathFault::InvalidOperation:
      return "EInvalidOp";
    case zarn::TMathFault::ZeroDivide:
      return "EZeroDivide";
    case zarn::TMathFault::Overflow:
      return "EOverflow";
  }
  return "";
}

// ---------------------------------------------------------------------------
// Inputs.

long double FromFields(bool negative, int biasedExponent, std::uint64_t significand) {
  return x87::ToLongDouble({negative, biasedExponent & 0x7FFF, significand});
}

// Extended values around the double range, their low bits often at a tie or
// one step from it.
long double RandomExtended(std::mt19937_64& random) {
  const bool negative = random() % 2 != 0;
  const int exponent = -1100 + static_cast<int>(random() % 2130);  // of the integer bit
  std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  switch (random() % 4) {
    case 0: {  // the bits below some place at exactly half, or one off it
      const int place = 11 + static_cast<int>(random() % 53);  // 11 to 63
      const std::uint64_t low = (std::uint64_t{1} << (place - 1)) + (random() % 3) - 1;
      significand = (significand & ~((std::uint64_t{1} << place) - 1)) | low;
      break;
    }
    case 1:  // all ones above a tie, to carry into the next binade
      significand = ~std::uint64_t{0} << (random() % 13);
      break;
    default:
      break;
  }
  if (random() % 64 == 0) return FromFields(negative, static_cast<int>(random() % 2), significand);
  return FromFields(negative, exponent + zarn::ExtendedExponentBias, significand);
}

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

double RandomDouble(std::mt19937_64& random) {
  switch (random() % 6) {
    case 0:  // any finite double
      return FromBits(random() % 0x7FF0000000000000ULL | (random() % 2) << 63);
    case 1:  // subnormal
      return FromBits(random() % 0x0010000000000000ULL | (random() % 2) << 63);
    case 2: {  // few significant bits
      const double small = static_cast<double>(random() % 64) - 32.0;
      return std::ldexp(small, static_cast<int>(random() % 2090) - 1074);
    }
    case 3: {  // special values
      constexpr double specials[] = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min(),
                                     0x1.fffffffffffffp-1023,
                                     0x1.fffffffffffffp0};
      const double value = specials[random() % std::size(specials)];
      return random() % 2 ? -value : value;
    }
    default:  // nearby in magnitude, so that the other operand can be aligned with it
      return FromBits((random() % 0x7FF0000000000000ULL & 0x000FFFFFFFFFFFFFULL) |
                      (0x3FF0000000000000ULL + (random() % 160) * 0x0010000000000000ULL) |
                      (random() % 2) << 63);
  }
}

// The second operand, often placed from 0 to 80 binary places below or above
// the first, where sums start or stop to be exact.
double RelatedDouble(std::mt19937_64& random, double first) {
  if (random() % 2 == 0 || first == 0.0) return RandomDouble(random);
  int exponent = 0;
  std::frexp(first, &exponent);
  const double fraction = std::ldexp(static_cast<double>(random() | 1), -64);
  double second = std::ldexp(fraction, exponent - 80 + static_cast<int>(random() % 161));
  if (random() % 4 == 0) second = first;  // exact cancellation
  if (!std::isfinite(second)) return RandomDouble(random);
  return random() % 2 ? -second : second;
}

// An extended operand to pair with another: often of nearly the same
// magnitude (up to 80 binary places apart, either sign, the same or other
// low bits), where sums cancel or start to be exact once both are rounded.
zarn::ExtendedBits RelatedExtended(std::mt19937_64& random, zarn::ExtendedBits first) {
  if (random() % 2 == 0 || first.biasedExponent == 0) return x87::BitsOf(RandomExtended(random));
  zarn::ExtendedBits second = first;
  second.negative = random() % 2 != 0;
  second.biasedExponent =
      std::clamp(first.biasedExponent + static_cast<int>(random() % 161) - 80, 1, 0x7FFE);
  if (random() % 2 == 0) second.significand ^= random() >> (random() % 64);
  second.significand |= std::uint64_t{1} << 63;
  return second;
}

// ---------------------------------------------------------------------------

zarn::test::Mismatches mismatches;

// The arithmetic runs in integers: a success raises no flag.
void CheckNoFlagRaised(const char* what, const std::string& input) {
  if ((zarn::ReadStatusWord() & zarn::ExceptionFlags) != 0) {
    mismatches.Report(what, input, "a flag raised", "none");
  }
  zarn::ClearExceptionFlags();
}

void CheckRound(long double value) {
  const std::string reference = ReferenceRound(value);
  std::string ours;
  try {
    ours = Hex(zarn::RoundOperand(x87::BitsOf(value)));
    CheckNoFlagRaised("RoundOperand flags", Hex(value));
  } catch (const zarn::EOverflow&) {
    ours = "EOverflow";
  }
  if (ours != reference) mismatches.Report("RoundOperand", Hex(value), ours, reference);
}

// The outcome of an operation as the text the reference gives: the result's
// encoding, or the name of the fault it raised. A result must leave every
// flag clear.
template <typename Compute>
std::string OutcomeOf(Compute compute, const char* what, const std::string& input) {
  try {
    const std::string result = Hex(compute());
    CheckNoFlagRaised(what, input);
    return result;
  } catch (const zarn::EZeroDivide&) {
    return "EZeroDivide";
  } catch (const zarn::EInvalidOp&) {
    return "EInvalidOp";
  }
}

void CheckCompute(double first, TCalcOperation operation, double second) {
  const std::string input =
      Hex(first) + " " + std::string(zarn::OperationSign(operation)) + " " + Hex(second);
  const std::string reference = ReferenceCompute(first, operation, second);
  const std::string ours =
      OutcomeOf([&] { return zarn::ComputeExtended(first, operation, second); },
                "ComputeExtended flags", input);
  if (ours != reference) mismatches.Report("ComputeExtended", input, ours, reference);
}

// The command's form, with each operand rounded straight to the parts that
// the arithmetic works on, against RoundOperand and ComputeExtended (checked
// against the unit above), for operands that RoundOperand takes.
void CheckOnRoundedOperands(zarn::ExtendedBits a, TCalcOperation operation, zarn::ExtendedBits b) {
  double first;
  double second;
  try {
    first = zarn::RoundOperand(a);
    second = zarn::RoundOperand(b);
  } catch (const zarn::EOverflow&) {
    return;  // the command stops at CheckOperandRange
  }
  const std::string input =
      Hex(a) + " " + std::string(zarn::OperationSign(operation)) + " " + Hex(b);
  const std::string reference =
      OutcomeOf([&] { return zarn::ComputeExtended(first, operation, second); },
                "ComputeExtended flags", input);
  const std::string ours =
      OutcomeOf([&] { return zarn::ComputeOnRoundedOperands(a, operation, b); },
                "ComputeOnRoundedOperands flags", input);
  if (ours != reference) mismatches.Report("ComputeOnRoundedOperands", input, ours, reference);
}

}  // namespace

int main(int argc, char** argv) {
  const auto [count, seed] = zarn::test::ReadCheckArguments(argc, argv);
  zarn::ResetFloatingPoint();
  x87::Initialize();
  x87::LoadControlWord(zarn::CalcControlWord);
  std::mt19937_64 random(seed);

  constexpr TCalcOperation operations[] = {TCalcOperation::Somar, TCalcOperation::Subtrair,
                                           TCalcOperation::Multiplicar, TCalcOperation::Dividir};
  for (long i = 0; i < count; ++i) {
    CheckRound(RandomExtended(random));
    const double first = RandomDouble(random);
    const double second = RelatedDouble(random, first);
    CheckCompute(first, operations[random() % 4], second);
    const zarn::ExtendedBits extended = x87::BitsOf(RandomExtended(random));
    CheckOnRoundedOperands(extended, operations[random() % 4], RelatedExtended(random, extended));
  }
  std::printf(
      "%ld values rounded, %ld operations and %ld on rounded operands checked, %d mismatches\n",
      count, count, count, mismatches.Count());
  return mismatches.Count() == 0 ? 0 : 1;
}
