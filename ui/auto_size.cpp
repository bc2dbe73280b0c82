/*
 * Sizes a label from its font's metrics as one line: a line break adds no height.
 */
#include "auto_size.h"

#include <QFontMetrics>
#include <QLabel>

namespace zarn {

void AutoSize(QLabel& label) {
  const QString caption = label.text().isEmpty() ? QStringLiteral(" ") : label.text();
  const QFontMetrics metrics(label.font());
  label.resize(metrics.horizontalAdvance(caption), metrics.height());
}

}  // namespace zarn
