// The calculation core against the C library's routines, side by side in one
// run: operand conversion against strtold, result conversion against
// snprintf("%.15Lg"), and a whole "=" command against the same work done with
// two strtold calls, the operation and one snprintf. On three generated sets
// of 1,200 texts each (input_sets.h) the conversions also meet the fastest
// double conversions there are, std::from_chars, fast_float and
// std::to_chars(general, 15), and the floors of floor_loops.h. Every
// benchmark runs under CalcControlWord, as the calculator's thread does. At
// the end it prints the median of each benchmark, the ratios ours ÷ theirs,
// the ratios that have targets once more from paired passes over each set,
// and the slowest ten texts of each set, each timed alone, beside the set's
// median text.
//
// Without flags it runs 9 interleaved repetitions of 0.05 s each; any
// --benchmark_* flag given overrides these defaults.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic.h"
#include "calc_operation.h"
#include "commands.h"
#include "errors.h"
#include "extended_bits.h"
#include "fast_float/fast_float.h"
#include "floor_loops.h"
#include "format_result.h"
#include "fpu.h"
#include "input_sets.h"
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

// Texts across the whole extended range, for the cost beyond everyday
// texts: scales up to the largest and down to the subnormals and zero,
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

// A set's texts with what each row needs of them, made once before any
// benchmark runs.
struct PreparedSet {
  std::string name;
  std::vector<std::string> texts;
  std::vector<zarn::ExtendedBits> values;  // each text's value, as ParseOperand gives it
  // The same values as std::to_chars and snprintf take them: a value beyond
  // double's range becomes an infinity or a zero, which costs them less.
  std::vector<double> doubles;
  std::vector<long double> longDoubles;
  // "=" on consecutive texts, the operation going round the four; the
  // states whose command would fail are left out.
  std::vector<zarn::TCalcState> states;
  std::vector<TCalcOperation> operations;
  std::vector<zarn::ExtendedBits> results;  // the result of each state
};

TCalcOperation ChosenOperation(const zarn::TCalcState& state) {
  if (state.RB_Multiplicar) return TCalcOperation::Multiplicar;
  if (state.RB_Somar) return TCalcOperation::Somar;
  if (state.RB_Dividir) return TCalcOperation::Dividir;
  return TCalcOperation::Subtrair;
}

PreparedSet Prepare(const zarn::bench::InputSet& set) {
  PreparedSet p{set.name, set.texts, {}, {}, {}, {}, {}, {}};
  for (const std::string& text : set.texts) {
    const zarn::ExtendedBits value = zarn::ParseOperand(text);
    p.values.push_back(value);
    p.longDoubles.push_back(zarn::x87::ToLongDouble(value));
    // Masked, as narrowing beyond double's range would trap under
    // CalcControlWord.
    const zarn::ControlWordGuard guard;
    zarn::LoadControlWord(zarn::ConversionControlWord);
    p.doubles.push_back(static_cast<double>(p.longDoubles.back()));
  }
  for (std::size_t i = 0; i + 1 < set.texts.size(); ++i) {
    zarn::TCalcState state;
    state.Edit1 = set.texts[i];
    state.Edit2 = set.texts[i + 1];
    const TCalcOperation operation = Operations[i % std::size(Operations)].operation;
    state.RB_Somar = operation == TCalcOperation::Somar;
    state.RB_Subtrair = operation == TCalcOperation::Subtrair;
    state.RB_Multiplicar = operation == TCalcOperation::Multiplicar;
    state.RB_Dividir = operation == TCalcOperation::Dividir;
    try {
      const zarn::ExtendedBits result = zarn::ComputeExtended(
          zarn::RoundOperand(p.values[i]), operation, zarn::RoundOperand(p.values[i + 1]));
      zarn::TCalcState probe = state;
      zarn::BT_IgualClick(probe);
      p.states.push_back(std::move(state));
      p.operations.push_back(ChosenOperation(p.states.back()));
      p.results.push_back(result);
    } catch (const std::exception&) {
      zarn::ClearExceptionFlags();
    }
  }
  return p;
}

const std::vector<PreparedSet>& PreparedSets() {
  static const std::vector<PreparedSet> sets = [] {
    std::vector<PreparedSet> prepared;
    for (const zarn::bench::InputSet& set : zarn::bench::InputSets()) {
      prepared.push_back(Prepare(set));
    }
    return prepared;
  }();
  return sets;
}

// Only the everyday and random sets run whole commands: most nasty texts
// are no double, and their commands fail.
bool RunsCommands(const PreparedSet& set) { return set.name != "nasty"; }

// Registers `name`/<set>, one iteration running `step` on every item.
template <typename Step>
void RegisterOverSet(const std::string& name, const PreparedSet& set, Step step) {
  benchmark::RegisterBenchmark((name + "/" + set.name).c_str(),
                               [&set, step](benchmark::State& state) mutable {
                                 if (!UnderCalcControlWord(state)) return;
                                 for (auto _ : state) step(set);
                                 state.counters["items"] = static_cast<double>(set.texts.size());
                               });
}

// The passes of the rows that have targets, each made for its set: the rows
// and the paired passes time the same code.
auto ParseOperandPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    for (const std::string& text : s.texts) {
      zarn::ExtendedBits value = zarn::ParseOperand(text);
      benchmark::DoNotOptimize(value);
    }
  };
}

auto FromCharsPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    for (const std::string& text : s.texts) {
      double value;
      benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  };
}

auto FastFloatPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    for (const std::string& text : s.texts) {
      double value;
      benchmark::DoNotOptimize(
          fast_float::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  };
}

auto FormatResultPass(const PreparedSet&) {
  return [text = std::string()](const PreparedSet& s) mutable {
    for (const zarn::ExtendedBits& bits : s.values) {
      zarn::ExtendedBits input = bits;
      benchmark::DoNotOptimize(input);
      zarn::FormatResult(input, text);
      benchmark::DoNotOptimize(text.data());
    }
  };
}

auto ToCharsPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    char buffer[32];
    for (const double value : s.doubles) {
      double input = value;
      benchmark::DoNotOptimize(input);
      benchmark::DoNotOptimize(
          std::to_chars(buffer, buffer + sizeof buffer, input, std::chars_format::general, 15));
      benchmark::ClobberMemory();
    }
  };
}

auto FormatFloorPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    char buffer[32];
    for (const zarn::ExtendedBits& bits : s.values) {
      zarn::ExtendedBits input = bits;
      benchmark::DoNotOptimize(input);
      zarn::bench::FormatFloor(input, buffer);
      benchmark::ClobberMemory();
    }
  };
}

// "=" on its own copy of the set's states, which the commands change.
auto IgualClickPass(const PreparedSet& set) {
  return [states = set.states](const PreparedSet&) mutable {
    for (zarn::TCalcState& state : states) zarn::BT_IgualClick(state);
    benchmark::ClobberMemory();
  };
}

auto FloorIgualPass(const PreparedSet&) {
  return [](const PreparedSet& s) {
    char buffer[32];
    for (std::size_t i = 0; i < s.states.size(); ++i) {
      benchmark::DoNotOptimize(zarn::bench::ParseFloor(s.states[i].Edit1));
      benchmark::DoNotOptimize(zarn::bench::ParseFloor(s.states[i].Edit2));
      zarn::ExtendedBits result = s.results[i];
      benchmark::DoNotOptimize(result);
      zarn::bench::FormatFloor(result, buffer);
      benchmark::ClobberMemory();
    }
  };
}

void RegisterSets() {
  for (const PreparedSet& set : PreparedSets()) {
    RegisterOverSet("ParseOperand", set, ParseOperandPass(set));
    RegisterOverSet("from_chars", set, FromCharsPass(set));
    RegisterOverSet("fast_float", set, FastFloatPass(set));
    RegisterOverSet("strtold", set, [](const PreparedSet& s) {
      for (const std::string& text : s.texts) {
        long double value = Strtold(text);
        benchmark::DoNotOptimize(value);
      }
    });
    RegisterOverSet("parse_floor", set, [](const PreparedSet& s) {
      for (const std::string& text : s.texts) {
        benchmark::DoNotOptimize(zarn::bench::ParseFloor(text));
      }
    });

    RegisterOverSet("FormatResult", set, FormatResultPass(set));
    RegisterOverSet("FormatResult_new_string", set, [](const PreparedSet& s) {
      for (const zarn::ExtendedBits& bits : s.values) {
        zarn::ExtendedBits input = bits;
        benchmark::DoNotOptimize(input);
        std::string text = zarn::FormatResult(input);
        benchmark::DoNotOptimize(text.data());
      }
    });
    RegisterOverSet("to_chars", set, ToCharsPass(set));
    RegisterOverSet("snprintf", set, [](const PreparedSet& s) {
      char buffer[32];
      for (const long double value : s.longDoubles) {
        long double input = value;
        benchmark::DoNotOptimize(input);
        benchmark::DoNotOptimize(Snprintf(buffer, input));
        benchmark::ClobberMemory();
      }
    });
    RegisterOverSet("format_floor", set, FormatFloorPass(set));

    if (!RunsCommands(set)) continue;
    RegisterOverSet("BT_IgualClick", set, IgualClickPass(set));
    RegisterOverSet("strtold+snprintf", set, [states = set.states](const PreparedSet& s) mutable {
      for (std::size_t i = 0; i < states.size(); ++i) LibraryIgualClick(states[i], s.operations[i]);
      benchmark::ClobberMemory();
    });
    RegisterOverSet("floor_igual", set, FloorIgualPass(set));
  }
}

// Each item of a set timed alone: the median over interleaved rounds of the
// time per call of a burst of calls, in nanoseconds.
template <typename Call>
std::vector<double> ItemTimes(std::size_t count, Call call) {
  constexpr int rounds = 7;
  constexpr int burst = 32;
  std::vector<std::vector<double>> times(count);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < burst; ++k) call(i);
      const auto end = std::chrono::steady_clock::now();
      times[i].push_back(std::chrono::duration<double, std::nano>(end - start).count() / burst);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& t : times) {
    std::nth_element(t.begin(), t.begin() + rounds / 2, t.end());
    medians.push_back(t[rounds / 2]);
  }
  return medians;
}

// The slowest ten items, each shown by its text (for FormatResult, the text
// whose value it writes).
void PrintSlowest(const char* conversion, const PreparedSet& set, const std::vector<double>& times,
                  const std::vector<std::string>& labels) {
  std::vector<std::size_t> order(times.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return times[a] > times[b]; });
  const double median = times[order[order.size() / 2]];
  std::printf("\n%s/%s: median item %.1f ns; the slowest ten:\n", conversion, set.name.c_str(),
              median);
  for (std::size_t k = 0; k < 10 && k < order.size(); ++k) {
    const std::size_t i = order[k];
    std::printf("  %8.1f ns %6.2fx  %s\n", times[i], times[i] / median, labels[i].c_str());
  }
}

void PrintSlowestInputs() {
  for (const PreparedSet& set : PreparedSets()) {
    const std::vector<double> parse = ItemTimes(set.texts.size(), [&](std::size_t i) {
      zarn::ExtendedBits value = zarn::ParseOperand(set.texts[i]);
      benchmark::DoNotOptimize(value);
    });
    PrintSlowest("ParseOperand", set, parse, set.texts);
    std::string text;
    const std::vector<double> format = ItemTimes(set.values.size(), [&](std::size_t i) {
      zarn::ExtendedBits input = set.values[i];
      benchmark::DoNotOptimize(input);
      zarn::FormatResult(input, text);
      benchmark::DoNotOptimize(text.data());
    });
    PrintSlowest("FormatResult", set, format, set.texts);
  }
  std::fflush(stdout);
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

// The rows of the table over the three sets.
struct SetComparison {
  std::string ours;
  std::string theirs;
  double target;       // on the everyday and random sets; 0 for none
  double nastyTarget;  // on the nasty set

  double TargetOn(const PreparedSet& set) const {
    return set.name == "nasty" ? nastyTarget : target;
  }
};

const std::vector<SetComparison>& SetComparisons() {
  static const std::vector<SetComparison> rows = {
      {"ParseOperand", "from_chars", 1.0, 1.5},
      {"ParseOperand", "fast_float", 1.0, 1.5},
      {"ParseOperand", "parse_floor", 0.0, 0.0},
      {"ParseOperand", "strtold", 0.0, 0.0},
      {"FormatResult", "to_chars", 0.3, 0.3},
      {"FormatResult", "format_floor", 1.3, 1.3},
      {"FormatResult", "snprintf", 0.0, 0.0},
      {"FormatResult_new_string", "FormatResult", 0.0, 0.0},
      {"BT_IgualClick", "floor_igual", 2.0, 2.0},
      {"BT_IgualClick", "strtold+snprintf", 0.0, 0.0},
  };
  return rows;
}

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
  for (const SetComparison& c : SetComparisons()) {
    for (const PreparedSet& set : PreparedSets()) {
      comparisons.push_back({c.ours + "/" + set.name, c.theirs + "/" + set.name, c.TargetOn(set)});
    }
  }
  return comparisons;
}

// The ratios over the three sets as one table, each cell with its target.
void PrintSetTable(const RatioReporter& reporter) {
  std::printf("\nRatios of medians over the sets of 1,200 texts:\n%-42s", "");
  for (const PreparedSet& set : PreparedSets()) std::printf(" %-20s", set.name.c_str());
  std::printf("\n");
  for (const SetComparison& c : SetComparisons()) {
    std::printf("%-42s", (c.ours + " / " + c.theirs).c_str());
    for (const PreparedSet& set : PreparedSets()) {
      const double ours = reporter.Median(c.ours + "/" + set.name);
      const double theirs = reporter.Median(c.theirs + "/" + set.name);
      char cell[32] = "-";
      if (ours >= 0.0 && theirs > 0.0) {
        const double ratio = ours / theirs;
        const double target = c.TargetOn(set);
        if (target > 0.0) {
          std::snprintf(cell, sizeof cell, "%.2f (<=%.1f %s)", ratio, target,
                        ratio <= target ? "met" : "MISSED");
        } else {
          std::snprintf(cell, sizeof cell, "%.2f", ratio);
        }
      }
      std::printf(" %-20s", cell);
    }
    std::printf("\n");
  }
}

// The rounds of the paired passes: odd, so that the median is one of them.
constexpr int PairedRounds = 301;

// The time of one pass over a set, in nanoseconds.
template <typename Pass>
double PassTime(const PreparedSet& set, Pass& pass) {
  const auto start = std::chrono::steady_clock::now();
  pass(set);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count();
}

// Ours ÷ theirs in paired passes: each round times one pass of each over the
// set, the one that goes first alternating, and takes the ratio of the two.
// The pace of a shared host drifts between the repetitions of two rows by
// more than the targets' margins; within a round it moves both passes
// alike. The cell shows the median of the rounds and their quartiles.
template <typename Ours, typename Theirs>
std::string PairedRatio(const PreparedSet& set, Ours ours, Theirs theirs, double target) {
  std::vector<double> ratios;
  for (int round = 0; round < PairedRounds; ++round) {
    const bool oursFirst = round % 2 == 0;
    const double first = oursFirst ? PassTime(set, ours) : PassTime(set, theirs);
    const double second = oursFirst ? PassTime(set, theirs) : PassTime(set, ours);
    ratios.push_back(oursFirst ? first / second : second / first);
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[PairedRounds / 2];
  char cell[48];
  std::snprintf(cell, sizeof cell, "%.3f (%.2f-%.2f, <=%.1f %s)", median, ratios[PairedRounds / 4],
                ratios[3 * PairedRounds / 4], target, median <= target ? "met" : "MISSED");
  return cell;
}

// One row of the paired table, with the targets of the row of the sets'
// table that compares the same two.
template <typename MakeOurs, typename MakeTheirs>
void PrintPairedRow(const std::string& ours, const std::string& theirs, MakeOurs makeOurs,
                    MakeTheirs makeTheirs) {
  const auto c =
      std::find_if(SetComparisons().begin(), SetComparisons().end(),
                   [&](const SetComparison& s) { return s.ours == ours && s.theirs == theirs; });
  std::printf("%-32s", (ours + " / " + theirs).c_str());
  for (const PreparedSet& set : PreparedSets()) {
    std::string cell = "-";
    if (ours != "BT_IgualClick" || RunsCommands(set)) {
      cell = PairedRatio(set, makeOurs(set), makeTheirs(set), c->TargetOn(set));
    }
    std::printf(" %-30s", cell.c_str());
  }
  std::printf("\n");
}

void PrintPairedPasses() {
  std::printf("\nThe same ratios in paired passes, median of %d rounds (quartiles):\n%-32s",
              PairedRounds, "");
  for (const PreparedSet& set : PreparedSets()) std::printf(" %-30s", set.name.c_str());
  std::printf("\n");
  PrintPairedRow("ParseOperand", "from_chars", ParseOperandPass, FromCharsPass);
  PrintPairedRow("ParseOperand", "fast_float", ParseOperandPass, FastFloatPass);
  PrintPairedRow("FormatResult", "to_chars", FormatResultPass, ToCharsPass);
  PrintPairedRow("FormatResult", "format_floor", FormatResultPass, FormatFloorPass);
  PrintPairedRow("BT_IgualClick", "floor_igual", IgualClickPass, FloorIgualPass);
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
  PrintSetTable(reporter);
  PrintPairedPasses();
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
  RegisterSets();

  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  PrintSlowestInputs();
  benchmark::Shutdown();
  return 0;
}
