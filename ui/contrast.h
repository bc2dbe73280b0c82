// Contrast between two colours as WCAG 2.1 measures it: from 1 (the same
// luminance) to 21 (black on white). Text wants at least 4.5, the parts of
// a control that show its state at least 3.
#pragma once

#include <QColor>

namespace zarn {

// ContrastRatio(Qt::black, Qt::white) == 21; the order does not matter.
double ContrastRatio(const QColor& one, const QColor& other);

}  // namespace zarn
