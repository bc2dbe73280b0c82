// Keeps a window whole on its screen. A window placed for a large screen
// may reach beyond a small one, or beyond a screen shown at twice the scale
// (1280 x 800 pixels at 2x are 640 x 400 for the window).
#pragma once

#include <QPoint>

class QWidget;

namespace zarn {

// Moves the window's outer top-left corner to `corner` if the window then
// lies whole in the available area of the screen that holds `corner` (the
// window's own screen where none does); otherwise moves it just enough to
// lie whole there, and to the area's top-left corner when it is larger.
void PlaceOnScreen(QWidget& window, QPoint corner);

}  // namespace zarn
