#include "black_captions.h"

#include <QEvent>
#include <QPalette>
#include <QPushButton>

#include "contrast.h"

namespace zarn {
namespace {

void ChooseCaptionColour(QPushButton& button) {
  // The window's palette is the theme's; the button's own holds our choice.
  const QPalette theme = button.parentWidget()->palette();
  QPalette own = button.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor face = theme.color(group, QPalette::Button);
    own.setColor(group, QPalette::ButtonText,
                 ContrastRatio(Qt::black, face) >= 4.5 ? QColor(Qt::black)
                                                       : theme.color(group, QPalette::ButtonText));
  }
  button.setPalette(own);  // the same colours again change nothing and send no event
}

}  // namespace

BlackCaptions::BlackCaptions(std::initializer_list<QPushButton*> buttons, QObject* parent)
    : QObject(parent) {
  for (QPushButton* button : buttons) {
    ChooseCaptionColour(*button);
    button->installEventFilter(this);
  }
}

bool BlackCaptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::PaletteChange)
    ChooseCaptionColour(*static_cast<QPushButton*>(watched));
  return false;
}

}  // namespace zarn
