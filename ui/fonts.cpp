#include "fonts.h"

#include <QStringList>

namespace zarn {
namespace {

// Liberation Sans keeps close to the widths of MS Sans Serif (a blank of the
// 19 px sign font is 5 px wide in both); DejaVu Sans is there on every
// Debian desktop when it is missing.
QFont SansSerif(int pixelSize, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont WindowFont() { return SansSerif(11); }

QFont SignFont() { return SansSerif(19); }

QFont LimparFont() { return SansSerif(16); }

QFont OperationButtonFont() { return SansSerif(13, true); }

QFont CreditFont() {
  QFont font;
  // Z003 is a calligraphic face; DejaVu Serif serves where it is missing.
  font.setFamilies({QStringLiteral("Z003"), QStringLiteral("DejaVu Serif")});
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(30);
  return font;
}

}  // namespace zarn
