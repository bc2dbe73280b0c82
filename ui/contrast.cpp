/*
 * Linearises each sRGB channel, weights the three into a luminance and compares two such
 * luminances.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace zarn {
namespace {

// sRGB channel (0..1) to linear light.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
         0.0722 * Linear(colour.blueF());
}

}  // namespace

double ContrastRatio(const QColor& one, const QColor& other) {
  const double a = RelativeLuminance(one);
  const double b = RelativeLuminance(other);
  // The lighter colour goes on top, so the ratio never falls below 1; black and white give 1.05 /
  // 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace zarn
