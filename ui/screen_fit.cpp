#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zarn {

void PlaceOnScreen(QWidget& window, QPoint corner) {
  const QScreen* screen = QGuiApplication::screenAt(corner);
  if (screen == nullptr) screen = window.screen();
  const QRect area = screen->availableGeometry();
  // With its frame where the platform knows the frame before showing.
  const QSize outer = window.frameGeometry().size();
  const int x = std::max(area.left(), std::min(corner.x(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - outer.height()));
  window.move(x, y);
}

}  // namespace zarn
