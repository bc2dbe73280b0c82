// A radio button that answers the mouse over its whole area, as the
// platform's radio buttons do; Qt's own takes only the circle and the
// caption's text, so a click in the blank to the right of "Somar" would
// choose nothing. Its circle stands out in light and dark themes alike.
#pragma once

#include <QRadioButton>

namespace zarn {

class TRadioButton : public QRadioButton {
  Q_OBJECT

public:
  using QRadioButton::QRadioButton;

protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zarn
