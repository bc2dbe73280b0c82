// The window's keyboard and focus rules that Qt widgets lack, in one place:
//
// - the active push button is the focused push button, otherwise the
//   default button; it alone is drawn as the default, and Enter (without
//   Shift, Ctrl or Alt) clicks it; Enter with any of them does nothing;
// - the accelerator of the one button whose caption marks a letter with "&"
//   clicks it at once, without moving the focus: Alt+letter from anywhere,
//   the letter alone while a push or radio button has the focus;
// - Tab and Shift+Tab walk the focus order over tab stops only, wrapping;
//   with Ctrl or Alt they do nothing;
// - on push and radio buttons the arrow keys walk the whole focus order,
//   wrapping, tab stop or not; with Alt they do nothing;
// - in an edit field the arrow keys only move the caret, Up and Down as
//   Left and Right do;
// - a radio button is a tab stop only while chosen, and becomes the chosen
//   one when the keyboard (or a command) gives it the focus;
// - an edit field that gets the focus by the keyboard or a command has its
//   whole text selected; by the mouse, nothing.
//
// Qt's own rules stay where they already agree: Space clicks a button, a
// click on a radio button chooses it, Left and Right move the caret of an
// edit field, and an activated window gives the focus back to the control
// that had it last.
#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace zarn {

class KeyboardRules : public QObject {
  Q_OBJECT

public:
  // focusOrder lists every control that can take the focus, in order. The
  // default button is active while no push button has the focus.
  KeyboardRules(QList<QWidget*> focusOrder, QPushButton* defaultButton,
                QAbstractButton* acceleratedButton, QObject* parent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool KeyPress(QWidget& control, const QKeyEvent& key);
  void FocusIn(QWidget& control, Qt::FocusReason reason);
  void MoveFocus(QWidget& from, int step, bool tabStopsOnly, Qt::FocusReason reason);
  void MakeActive(QPushButton* button);

  QList<QWidget*> focusOrder_;
  QPushButton* defaultButton_;
  QPushButton* activeButton_;
  QAbstractButton* acceleratedButton_;
  int acceleratorKey_;
};

}  // namespace zarn
