// Black captions for the small operation buttons, as the layout draws them,
// wherever the theme's button face is light enough for black text. On a
// dark face black would all but vanish, so there the captions take the
// theme's own button text colour. Follows the theme when it changes.
#pragma once

#include <QObject>
#include <initializer_list>

class QPushButton;

namespace zarn {

class BlackCaptions : public QObject {
public:
  BlackCaptions(std::initializer_list<QPushButton*> buttons, QObject* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zarn
