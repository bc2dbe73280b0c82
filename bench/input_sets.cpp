#include "input_sets.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace zarn::bench {
namespace {

constexpr int SetSize = 1200;

// std::mt19937_64's sequence is fixed by the standard; the distributions of
// <random> are not, so the numbers below are cut from its raw output.
class Draw {
public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}

  // A number from 0 to bound − 1.
  std::uint64_t Below(std::uint64_t bound) { return engine_() % bound; }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Below(10));
    return digits;
  }

  // Digits that begin with a nonzero one.
  std::string LeadingDigits(int count) {
    return std::string(1, static_cast<char>('1' + Below(9))) + Digits(count - 1);
  }

  std::uint64_t Bits() { return engine_(); }

private:
  std::mt19937_64 engine_;
};

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::vector<std::string> Everyday() {
  Draw draw(1);
  std::vector<std::string> texts;
  for (int i = 0; i < SetSize; ++i) {
    switch (i % 5) {
      case 0:  // "12"
        texts.push_back(Number(1 + draw.Below(9999)));
        break;
      case 1:  // "3.5"
        texts.push_back(Number(draw.Below(100)) + "." + Number(1 + draw.Below(9)));
        break;
      case 2:  // "1250.75"
        texts.push_back(Number(1 + draw.Below(99999)) + "." + draw.Digits(2));
        break;
      case 3:  // "0.001"
        texts.push_back("0." + std::string(draw.Below(3), '0') + Number(1 + draw.Below(99)));
        break;
      default:  // "-42", "-7.25"
        texts.push_back("-" + Number(1 + draw.Below(999)) +
                        (draw.Below(2) == 0 ? "" : "." + draw.Digits(2)));
        break;
    }
  }
  return texts;
}

std::vector<std::string> Random17() {
  Draw draw(2);
  std::vector<std::string> texts;
  while (texts.size() < SetSize) {
    const double value = std::bit_cast<double>(draw.Bits());
    if (!std::isfinite(value)) continue;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    texts.emplace_back(buffer);
  }
  return texts;
}

std::vector<std::string> Nasty() {
  Draw draw(3);
  std::vector<std::string> texts;
  const auto exponent = [&](int from, int span) {
    return "e" + std::to_string(from + static_cast<int>(draw.Below(span)));
  };
  for (int i = 0; i < SetSize; ++i) {
    const int length = 19 + static_cast<int>(draw.Below(3));
    const std::string mantissa = draw.LeadingDigits(length);
    const std::size_t point = 1 + draw.Below(mantissa.size() - 1);
    const std::string pointed = mantissa.substr(0, point) + "." + mantissa.substr(point);
    switch (i % 7) {
      case 0:  // a long mantissa alone, around the 64-bit integers
        texts.push_back(draw.Below(2) == 0 ? mantissa : pointed);
        break;
      case 1:  // near the top of double
        texts.push_back(pointed + exponent(301 - static_cast<int>(point), 8));
        break;
      case 2:  // near the bottom of double's normal range
        texts.push_back(pointed + exponent(-308 - static_cast<int>(point), 8));
        break;
      case 3:  // double's subnormals
        texts.push_back(mantissa.substr(0, 1) + "." + mantissa.substr(1, 16) + exponent(-323, 15));
        break;
      case 4:  // near the top of extended, below 1.18e4932
        texts.push_back("1." + mantissa.substr(1) + exponent(4890, 42));
        break;
      case 5:  // extended's smallest normals and its subnormals
        texts.push_back(pointed.substr(0, 10) + exponent(-4950, 60));
        break;
      default:  // 50-digit fractions
        texts.push_back("0." + draw.Digits(50));
        break;
    }
  }
  return texts;
}

}  // namespace

const std::vector<InputSet>& InputSets() {
  static const std::vector<InputSet> sets = {
      {"everyday", Everyday()},
      {"random17", Random17()},
      {"nasty", Nasty()},
  };
  return sets;
}

}  // namespace zarn::bench
