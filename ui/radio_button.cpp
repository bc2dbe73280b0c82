/*
 * Paints the button from one style option: DrawRadioCircle draws the circle, the style draws the
 * caption and focus frame.
 */
#include "radio_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include "radio_circle.h"

namespace zarn {

// As the style draws a radio button, with the circle drawn here.
void TRadioButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QStyle& style = *this->style();

  QStyleOptionButton circle = option;
  // Each part's rectangle is computed from the unchanged option, which holds the whole button's
  // rect; only the copies are narrowed.
  circle.rect = style.subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  DrawRadioCircle(painter, circle);

  QStyleOptionButton caption = option;
  caption.rect = style.subElementRect(QStyle::SE_RadioButtonContents, &option, this);
  painter.drawControl(QStyle::CE_RadioButtonLabel, caption);

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Copies the fields common to all style options.
    focus.QStyleOption::operator=(option);
    focus.rect = style.subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace zarn
