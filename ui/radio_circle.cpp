/*
 * Chooses a ring colour by its contrast with the window colour and paints the circle with it, all
 * from the palette and state in the style option.
 */
#include "radio_circle.h"

#include <QColor>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "contrast.h"

namespace zarn {
namespace {

constexpr double RingContrast = 3.5;

QColor Mix(const QColor& from, const QColor& to, double share) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

QColor RingColour(const QColor& windowText, const QColor& window) {
  // The first mix that reaches RingContrast wins, at 95 percent at the latest; after that the
  // plain text colour is used, whatever its contrast. Black at 40 percent over white gives 0.6 in
  // each channel.
  for (int percent = 40; percent < 100; percent += 5) {
    const QColor ring = Mix(window, windowText, percent / 100.0);
    if (ContrastRatio(ring, window) >= RingContrast) return ring;
  }
  return windowText;
}

void DrawRadioCircle(QPainter& painter, const QStyleOptionButton& option) {
  const QPalette& palette = option.palette;
  const QColor window = palette.color(QPalette::Window);
  QColor ring = RingColour(palette.color(QPalette::WindowText), window);
  const QColor highlight = palette.color(QPalette::Highlight);
  if ((option.state & QStyle::State_MouseOver) && (option.state & QStyle::State_Enabled) &&
      ContrastRatio(highlight, window) >= RingContrast) {
    ring = highlight;
  }
  QColor field = palette.color(QPalette::Base);
  if (option.state & QStyle::State_Sunken) field = Mix(field, window, 0.5);

  const int side = qMin(option.rect.width(), option.rect.height());
  QRectF circle(0, 0, side, side);
  circle.moveCenter(QRectF(option.rect).center());

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ring, 1.0));
  painter.setBrush(field);
  // The pen straddles the outline, so half a pixel of inset keeps the ring inside: with side 13
  // the ellipse is 12 wide and the ring's outer edge 13.
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  if (option.state & QStyle::State_On) {
    // A radius, not a width: side 13 gives 3.9, a dot 7.8 across.
    const double dot = side * 0.3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Text));
    painter.drawEllipse(circle.center(), dot, dot);
  }
  painter.restore();
}

}  // namespace zarn
