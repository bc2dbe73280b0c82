// Drives the real window as a user does: keys go to the window, which hands
// them to the focused control, and the mouse presses and releases over the
// middle of a control. A script is a blank-separated list of steps:
//
//   7  L  .        a one-character step types that character
//   type:abc       types the text after "type:"
//   Return  Shift+Tab  Alt+L  Down  Esc  Space
//                  presses that key, named as QKeySequence names it
//   click:BT_Soma  press:RB_Somar  release:Edit1
//                  the left mouse button over the middle of that control
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "frm_calculadora.h"

class WindowDriver {
public:
  // A shown, active window with the calculator's floating-point environment
  // in force; every error it raises is recorded instead of shown.
  WindowDriver();

  zarn::TFRM_Calculadora& Window() const { return *window_; }

  template <typename Control = QWidget>
  Control& Find(const QString& name) const {
    auto* control = window_->findChild<Control*>(name);
    if (control == nullptr) qFatal("no control named %s", qPrintable(name));
    return *control;
  }

  void Run(const QString& script);

  // The objectName of the control with the focus, empty for none.
  QString FocusName() const;

  // The window's top row as "Edit1|LB_X|Edit2|Edit3", e.g. "7|/|2|3.5".
  QString State() const;

  // The messages of the errors raised so far, joined by "|".
  QString Raised() const { return raised_.join(u'|'); }

  // State() at the moment each error reached the error display.
  const QStringList& StatesWhenRaised() const { return statesWhenRaised_; }

private:
  void Step(const QString& step);

  std::unique_ptr<zarn::TFRM_Calculadora> window_;
  QStringList raised_;
  QStringList statesWhenRaised_;
};
