// The circle of a radio button, drawn in colours that stand out in any
// theme: Qt's Fusion style draws it in a shade of the window colour that
// reads 2:1 against a light window and hardly at all against a dark one.
#pragma once

class QColor;
class QPainter;
class QStyleOptionButton;

namespace zarn {

// The ring's colour: the window text colour mixed into the window colour no
// further than needed for 3.5:1 against the window (WCAG wants 3:1).
QColor RingColour(const QColor& windowText, const QColor& window);

// Draws the circle into `option.rect` with `option.palette`: the ring, the
// field colour inside (darker while pressed) and, when chosen, a dot in the
// text colour. Under the mouse the ring takes the highlight colour where
// that stands out as well.
void DrawRadioCircle(QPainter& painter, const QStyleOptionButton& option);

}  // namespace zarn
