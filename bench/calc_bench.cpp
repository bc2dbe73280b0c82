// The calculation core against the C library's routines, side by side in one
// run: operand conversion against strtold, result conversion against
// snprintf("%.15Lg"), and a whole "=" command against the same work done with
// two strtold calls, the operation and one snprintf. Every benchmark runs
// under CalcControlWord, as the calculator's thread does. At the end it prints
// the median of each benchmark and the ratios ours ÷ theirs.
//
// Without flags it runs 9 interleaved repetitions of 0.05 s each; any
// --benchmark_* flag given overrides these defaults.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic.h"
#include "calc_operation.h"
#include "commands.h"
#include "extended_bits.h"
#include "format_result.h"
#include "errors.h"
#include "fpu.h"
#include "parse_operand.h"
#include "x87_long_double.h"

namespace {

using zarn::TCalcOperation;

struct NamedText {
  const char* name;
  std::string text;
};

// Operand texts typical of use.
const std::vector<NamedText>& OperandTexts() {
  static const std::vector<NamedText> texts = {
      {"7", "7"},
      {"3.5", "3.5"},
      {"0.1", "0.1"},
      {"-0.002877", "-0.002877"},
      {"123456789012345.6", "123456789012345.6"},
      {"1.7976931348623157E308", "1.7976931348623157E308"},
      {"1e-400", "1e-400"},
      {"20_digits_below_2^64", "12345678901234567890"},
      {"20_digits_above_2^64", "98765432109876543210"},
      {"60_digit_fraction", "0.142857142857142857142857142857142857142857142857142857142857"},
  };
  return texts;
}

// Texts across the whole extended range, for the cost beyond the texts of
// every day: scales up to the largest and down to the subnormals and zero,
// and mantissas of growing length, whose cost should grow with it alone.
// "1e-5000" fails, as the exponent's last digit is left unread, and so does
// every mantissa of more than 4932 significant digits, as its accumulator
// overflows; both cost their error too.
const std::vector<NamedText>& RangeTexts() {
  static const std::vector<NamedText> texts = {
      {"1e4899", "1e4899"},
      {"1e4900", "1e4900"},
      {"1e-4899", "1e-4899"},
      {"1e-4940", "1e-4940"},
      {"1e-5000", "1e-5000"},
      {"scale_below_-5120", "0." + std::string(120, '0') + "1e-4999"},
      {"mantissa_1000_digits", "0." + std::string(1000, '3')},
      {"mantissa_4900_digits", "0." + std::string(4900, '3')},
      {"mantissa_4901_digits", "0." + std::string(4901, '3')},
      {"mantissa_10000_digits", "0." + std::string(10000, '3')},
      {"mantissa_100000_digits", "0." + std::string(100000, '3')},
  };
  return texts;
}

struct NamedValue {
  const char* name;
  zarn::ExtendedBits value;
};

// Results typical of use, each made as the calculator makes it.
const std::vector<NamedValue>& ResultValues() {
  static const std::vector<NamedValue> values = [] {
    const auto compute = [](const char* first, TCalcOperation operation, const char* second) {
      return zarn::ComputeExtended(zarn::RoundOperand(zarn::ParseOperand(first)), operation,
                                   zarn::RoundOperand(zarn::ParseOperand(second)));
    };
    return std::vector<NamedValue>{
        {"1/3", compute("1", TCalcOperation::Dividir, "3")},
        {"2.5", compute("2.5", TCalcOperation::Somar, "0")},
        {"22/7", compute("22", TCalcOperation::Dividir, "7")},
        {"1E-5", compute("1E-5", TCalcOperation::Somar, "0")},
        {"123456789012345.59375", compute("123456789012345.6", TCalcOperation::Somar, "0")},
        {"1E600", compute("1E300", TCalcOperation::Multiplicar, "1E300")},
        {"subnormal_double_2^-1074", compute("4.9E-324", TCalcOperation::Somar, "0")},
    };
  }();
  return values;
}

// Operand pairs of the whole commands; none of them fails.
const std::vector<std::pair<std::string, std::string>>& OperandPairs() {
  static const std::vector<std::pair<std::string, std::string>> pairs = {
      {"7", "2"},         {"22", "7"}, {"3.5", "0.1"}, {"123456789012345.6", "-0.002877"},
      {"1E300", "1E300"}, {"1", "3"},
  };
  return pairs;
}

struct NamedOperation {
  const char* name;
  TCalcOperation operation;
};

constexpr NamedOperation Operations[] = {
    {"Somar", TCalcOperation::Somar},
    {"Subtrair", TCalcOperation::Subtrair},
    {"Multiplicar", TCalcOperation::Multiplicar},
    {"Dividir", TCalcOperation::Dividir},
};

// strtold reads to a NUL, which std::string keeps behind its text.
long double Strtold(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// The longest %.15Lg text is 22 characters; snprintf stops at the buffer anyway.
int Snprintf(char (&buffer)[32], long double value) {
  return std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
}

long double Apply(long double a, TCalcOperation operation, long double b) {
  switch (operation) {
    case TCalcOperation::Somar:
      return a + b;
    case TCalcOperation::Subtrair:
      return a - b;
    case TCalcOperation::Multiplicar:
      return a * b;
    case TCalcOperation::Dividir:
      return a / b;
  }
  return 0.0L;
}

// One state for each operand pair, with `operation` chosen.
std::vector<zarn::TCalcState> StatesFor(TCalcOperation operation) {
  std::vector<zarn::TCalcState> states;
  for (const auto& [first, second] : OperandPairs()) {
    zarn::TCalcState state;
    state.Edit1 = first;
    state.Edit2 = second;
    state.RB_Somar = operation == TCalcOperation::Somar;
    state.RB_Subtrair = operation == TCalcOperation::Subtrair;
    state.RB_Multiplicar = operation == TCalcOperation::Multiplicar;
    state.RB_Dividir = operation == TCalcOperation::Dividir;
    states.push_back(std::move(state));
  }
  return states;
}

// What BT_IgualClick does, with the C library's conversions in place of ours.
void LibraryIgualClick(zarn::TCalcState& state, TCalcOperation operation) {
  state.LB_X = zarn::OperationSign(operation);
  const double first = static_cast<double>(Strtold(state.Edit1));
  const double second = static_cast<double>(Strtold(state.Edit2));
  char buffer[32];
  const int length = Snprintf(buffer, Apply(first, operation, second));
  state.Edit3.assign(buffer, static_cast<std::size_t>(length));
}

// Every benchmark checks that it runs under the calculator's control word.
bool UnderCalcControlWord(benchmark::State& state) {
  if (zarn::ReadControlWord() == zarn::CalcControlWord) return true;
  state.SkipWithError("not under CalcControlWord");
  return false;
}

// ParseOperand as the commands call it.
void RegisterParseOperand() {
  for (const NamedText& t : OperandTexts()) {
    const std::string text = t.text;
    benchmark::RegisterBenchmark((std::string("ParseOperand/") + t.name).c_str(),
                                 [text](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   for (auto _ : state) {
                                     zarn::ExtendedBits value = zarn::ParseOperand(text);
                                     benchmark::DoNotOptimize(value);
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("strtold/") + t.name).c_str(),
                                 [text](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   for (auto _ : state) {
                                     long double value = Strtold(text);
                                     benchmark::DoNotOptimize(value);
                                   }
                                 });
  }
  benchmark::RegisterBenchmark("ParseOperand/set", [](benchmark::State& state) {
    if (!UnderCalcControlWord(state)) return;
    for (auto _ : state) {
      for (const NamedText& t : OperandTexts()) {
        zarn::ExtendedBits value = zarn::ParseOperand(t.text);
        benchmark::DoNotOptimize(value);
      }
    }
  });
  benchmark::RegisterBenchmark("strtold/set", [](benchmark::State& state) {
    if (!UnderCalcControlWord(state)) return;
    for (auto _ : state) {
      for (const NamedText& t : OperandTexts()) {
        long double value = Strtold(t.text);
        benchmark::DoNotOptimize(value);
      }
    }
  });
}

// ParseOperand and strtold on the texts of the whole range; a failing text
// costs its error, as in the calculator.
void RegisterRange() {
  for (const NamedText& t : RangeTexts()) {
    const std::string text = t.text;
    benchmark::RegisterBenchmark((std::string("ParseOperand/") + t.name).c_str(),
                                 [text](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   for (auto _ : state) {
                                     try {
                                       zarn::ExtendedBits value = zarn::ParseOperand(text);
                                       benchmark::DoNotOptimize(value);
                                     } catch (const zarn::EConvertError& error) {
                                       benchmark::DoNotOptimize(&error);
                                     }
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("strtold/") + t.name).c_str(),
                                 [text](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   for (auto _ : state) {
                                     long double value = Strtold(text);
                                     benchmark::DoNotOptimize(value);
                                   }
                                 });
  }
}

// FormatResult as the commands call it: on the encoding of the result, as
// the arithmetic hands it on, into the storage that the result field's text
// already has, as snprintf writes into a buffer that is already there. The
// form that returns a new string is measured over the set too: texts beyond
// 15 characters need an allocation.
void RegisterFormatResult() {
  for (const NamedValue& v : ResultValues()) {
    const zarn::ExtendedBits bits = v.value;
    const long double value = zarn::x87::ToLongDouble(bits);
    benchmark::RegisterBenchmark((std::string("FormatResult/") + v.name).c_str(),
                                 [bits](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   std::string text;
                                   for (auto _ : state) {
                                     zarn::ExtendedBits input = bits;
                                     benchmark::DoNotOptimize(input);
                                     zarn::FormatResult(input, text);
                                     benchmark::DoNotOptimize(text.data());
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("snprintf/") + v.name).c_str(),
                                 [value](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   char buffer[32];
                                   for (auto _ : state) {
                                     long double input = value;
                                     benchmark::DoNotOptimize(input);
                                     benchmark::DoNotOptimize(Snprintf(buffer, input));
                                     benchmark::ClobberMemory();
                                   }
                                 });
  }
  benchmark::RegisterBenchmark("FormatResult/set", [](benchmark::State& state) {
    if (!UnderCalcControlWord(state)) return;
    std::vector<zarn::ExtendedBits> encodings;
    for (const NamedValue& v : ResultValues()) encodings.push_back(v.value);
    std::string text;
    for (auto _ : state) {
      for (const zarn::ExtendedBits& bits : encodings) {
        zarn::ExtendedBits input = bits;
        benchmark::DoNotOptimize(input);
        zarn::FormatResult(input, text);
        benchmark::DoNotOptimize(text.data());
      }
    }
  });
  benchmark::RegisterBenchmark("FormatResult_new_string/set", [](benchmark::State& state) {
    if (!UnderCalcControlWord(state)) return;
    for (auto _ : state) {
      for (const NamedValue& v : ResultValues()) {
        zarn::ExtendedBits input = v.value;
        benchmark::DoNotOptimize(input);
        std::string text = zarn::FormatResult(input);
        benchmark::DoNotOptimize(text.data());
      }
    }
  });
  benchmark::RegisterBenchmark("snprintf/set", [](benchmark::State& state) {
    if (!UnderCalcControlWord(state)) return;
    std::vector<long double> values;
    for (const NamedValue& v : ResultValues()) values.push_back(zarn::x87::ToLongDouble(v.value));
    char buffer[32];
    for (auto _ : state) {
      for (const long double value : values) {
        long double input = value;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(Snprintf(buffer, input));
        benchmark::ClobberMemory();
      }
    }
  });
}

// One iteration runs the command once on each operand pair.
void RegisterCommands() {
  for (const NamedOperation& o : Operations) {
    const TCalcOperation operation = o.operation;
    benchmark::RegisterBenchmark((std::string("BT_IgualClick/") + o.name).c_str(),
                                 [operation](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   std::vector<zarn::TCalcState> states = StatesFor(operation);
                                   for (auto _ : state) {
                                     for (zarn::TCalcState& s : states) zarn::BT_IgualClick(s);
                                     benchmark::ClobberMemory();
                                   }
                                 });
    benchmark::RegisterBenchmark((std::string("strtold+snprintf/") + o.name).c_str(),
                                 [operation](benchmark::State& state) {
                                   if (!UnderCalcControlWord(state)) return;
                                   std::vector<zarn::TCalcState> states = StatesFor(operation);
                                   for (auto _ : state) {
                                     for (zarn::TCalcState& s : states) {
                                       LibraryIgualClick(s, operation);
                                     }
                                     benchmark::ClobberMemory();
                                   }
                                 });
  }
}

// Shows the console report and keeps every time, so that the ratios can be
// printed once all benchmarks have run. With repetitions it shows the median
// rows only.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration) {
        iterationTimes_[name].push_back(Nanoseconds(run));
      } else if (run.aggregate_name == "median") {
        medians_[name] = Nanoseconds(run);
        shown.push_back(run);
      }
    }
    if (shown.empty()) shown = runs;
    ConsoleReporter::ReportRuns(shown);
  }

  // The median of a benchmark's repetitions in nanoseconds, or a negative
  // number when it did not run.
  double Median(const std::string& name) const {
    if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
    const auto i = iterationTimes_.find(name);
    if (i == iterationTimes_.end() || i->second.empty()) return -1.0;
    std::vector<double> times = i->second;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
  }

private:
  static double Nanoseconds(const Run& run) {
    double time = run.GetAdjustedCPUTime();
    switch (run.time_unit) {
      case benchmark::kSecond:
        return time * 1e9;
      case benchmark::kMillisecond:
        return time * 1e6;
      case benchmark::kMicrosecond:
        return time * 1e3;
      case benchmark::kNanosecond:
        return time;
    }
    return time;
  }

  std::map<std::string, double> medians_;
  std::map<std::string, std::vector<double>> iterationTimes_;
};

struct Comparison {
  std::string ours;
  std::string theirs;
  double target;  // the largest ratio the goal allows; 0 for none
};

std::vector<Comparison> Comparisons() {
  std::vector<Comparison> comparisons;
  for (const NamedText& t : OperandTexts()) {
    comparisons.push_back(
        {std::string("ParseOperand/") + t.name, std::string("strtold/") + t.name, 1.0});
  }
  comparisons.push_back({"ParseOperand/set", "strtold/set", 0.25});
  for (const NamedValue& v : ResultValues()) {
    comparisons.push_back(
        {std::string("FormatResult/") + v.name, std::string("snprintf/") + v.name, 0.0});
  }
  comparisons.push_back({"FormatResult/set", "snprintf/set", 0.1});
  comparisons.push_back({"FormatResult_new_string/set", "snprintf/set", 0.0});
  for (const NamedOperation& o : Operations) {
    comparisons.push_back(
        {std::string("BT_IgualClick/") + o.name, std::string("strtold+snprintf/") + o.name, 0.2});
  }
  // No step in cost at the ends of the range, and a cost in proportion to
  // the mantissa's length: ours against ours.
  for (const char* text : {"1e4900", "1e-4940"}) {
    comparisons.push_back({std::string("ParseOperand/") + text, "ParseOperand/1e4899", 1.5});
  }
  // These two cost what 1e4899 does not: an error, and 122 mantissa digits.
  for (const char* text : {"1e-5000", "scale_below_-5120"}) {
    comparisons.push_back({std::string("ParseOperand/") + text, "ParseOperand/1e4899", 0.0});
  }
  comparisons.push_back({"ParseOperand/1e-4940", "ParseOperand/1e-4899", 0.0});
  comparisons.push_back(
      {"ParseOperand/mantissa_4901_digits", "ParseOperand/mantissa_4900_digits", 0.0});
  comparisons.push_back(
      {"ParseOperand/mantissa_10000_digits", "ParseOperand/mantissa_1000_digits", 0.0});
  comparisons.push_back(
      {"ParseOperand/mantissa_100000_digits", "ParseOperand/mantissa_10000_digits", 0.0});
  for (const NamedText& t : RangeTexts()) {
    comparisons.push_back(
        {std::string("ParseOperand/") + t.name, std::string("strtold/") + t.name, 0.0});
  }
  return comparisons;
}

void PrintRatios(const RatioReporter& reporter) {
  std::printf("\nRatios of medians, ours / theirs (CPU time, ns per iteration):\n");
  std::printf("%-40s %10s %10s %8s %8s\n", "ours", "ours ns", "theirs ns", "ratio", "target");
  for (const Comparison& c : Comparisons()) {
    const double ours = reporter.Median(c.ours);
    const double theirs = reporter.Median(c.theirs);
    if (ours < 0.0 || theirs <= 0.0) continue;  // filtered out of this run
    const double ratio = ours / theirs;
    char target[16] = "";
    if (c.target > 0.0) {
      std::snprintf(target, sizeof target, "<= %.2f %s", c.target,
                    ratio <= c.target ? "met" : "MISSED");
    }
    std::printf("%-40s %10.1f %10.1f %8.3f %s\n", c.ours.c_str(), ours, theirs, ratio, target);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults first, so that flags on the command line override them.
  std::vector<char*> arguments = {argv[0]};
  static char repetitions[] = "--benchmark_repetitions=9";
  static char minTime[] = "--benchmark_min_time=0.05";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.end(), {repetitions, minTime, interleaving});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  // The calculator's own floating-point environment, for ours and theirs.
  zarn::ResetFloatingPoint();

  RegisterParseOperand();
  RegisterRange();
  RegisterFormatResult();
  RegisterCommands();

  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
