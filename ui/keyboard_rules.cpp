/*
 * Filters the events of the controls in focusOrder_ before the controls see them. Key presses go
 * to KeyPress, which clicks a button, moves the focus, or returns false so that the control gets
 * the key. Focus changes go to FocusIn, which sets activeButton_ and may then select a text or
 * click a radio button. The two meet through Qt: MoveFocus sets the focus with a reason, and the
 * FocusIn event that follows reads that reason to decide what to do.
 */
#include "keyboard_rules.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "edit_field.h"

namespace zarn {
namespace {

// Masking with these drops the keypad flag, so that Enter on the keypad still compares equal to
// Qt::NoModifier.
constexpr Qt::KeyboardModifiers ShiftCtrlAlt =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool IsTabStop(const QWidget& control) {
  return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool CanTakeFocus(const QWidget& control) { return control.isEnabled() && control.isVisible(); }

// The mouse, a popup closing and the window's own activation do not count:
// only the keyboard and the commands select a text or choose an operation.
bool ByKeyboardOrCommand(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      return true;
    default:
      return false;
  }
}

void FollowChoiceWithTabStop(QRadioButton& button) {
  // Qt::ClickFocus keeps Tab away, but setFocus still works, so the arrow keys can reach an
  // unchosen button.
  button.setFocusPolicy(button.isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// An edit field keeps every arrow key: Left and Right are Qt's own, and Up
// and Down, which Qt's line edit ignores, move the caret as Left and Right.
bool UpDownAsLeftRight(QWidget& edit, const QKeyEvent& key) {
  if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) return false;
  QKeyEvent caretKey(QEvent::KeyPress, key.key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                     key.modifiers(), QString(), key.isAutoRepeat());
  // The new event passes through the event filter again. There it is Left or Right, for which this
  // function returns false, so the field handles it and nothing loops. The modifiers go along:
  // Shift+Up selects as Shift+Left does.
  QCoreApplication::sendEvent(&edit, &caretKey);
  return true;
}

}  // namespace

KeyboardRules::KeyboardRules(QList<QWidget*> focusOrder, QPushButton* defaultButton,
                             QAbstractButton* acceleratedButton, QObject* parent)
    : QObject(parent),
      focusOrder_(std::move(focusOrder)),
      defaultButton_(defaultButton),
      activeButton_(nullptr),
      acceleratedButton_(acceleratedButton),
      acceleratorKey_(0) {
  // Qt's mnemonic would move the focus to the button and click it only
  // after a pressed-look animation; the rule below clicks it at once.
  const QKeySequence mnemonic = QKeySequence::mnemonic(acceleratedButton_->text());
  // "&Limpar" gives Alt+L, of which key() keeps the L; 0 stands for a caption without a mnemonic.
  if (!mnemonic.isEmpty()) acceleratorKey_ = mnemonic[0].key();
  // Has to come after the caption is set, as setText installs the mnemonic as a shortcut again.
  acceleratedButton_->setShortcut(QKeySequence());

  // Qt's own focus chain picks the control that the window's first
  // activation focuses, so it follows the same order.
  for (qsizetype i = 1; i < focusOrder_.size(); ++i) {
    QWidget::setTabOrder(focusOrder_[i - 1], focusOrder_[i]);
  }
  for (QWidget* control : focusOrder_) {
    control->installEventFilter(this);
    if (auto* radio = qobject_cast<QRadioButton*>(control)) {
      // Once for the present state, then on each toggle. While no radio button is chosen, Tab
      // skips them all.
      FollowChoiceWithTabStop(*radio);
      connect(radio, &QRadioButton::toggled, this, [radio] { FollowChoiceWithTabStop(*radio); });
    }
  }
  // Needed before the first key press: KeyPress uses activeButton_ without a null check.
  MakeActive(defaultButton_);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return KeyPress(*control, static_cast<const QKeyEvent&>(*event));
    case QEvent::FocusIn:
      FocusIn(*control, static_cast<const QFocusEvent&>(*event).reason());
      // The control still does its own focus handling, after these rules have run.
      return false;
    default:
      return false;
  }
}

bool KeyboardRules::KeyPress(QWidget& control, const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ShiftCtrlAlt;
  const bool onButton = qobject_cast<QAbstractButton*>(&control) != nullptr;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (modifiers == Qt::NoModifier) activeButton_->click();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) == Qt::NoModifier) {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift.
        const bool back = key.key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        MoveFocus(control, back ? -1 : 1, true, back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      }
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
      if (!onButton) return UpDownAsLeftRight(control, key);
      if (!(modifiers & Qt::AltModifier)) {
        const bool forward = key.key() == Qt::Key_Right || key.key() == Qt::Key_Down;
        // ByKeyboardOrCommand accepts this reason, so a radio button reached by an arrow key is
        // also chosen.
        MoveFocus(control, forward ? 1 : -1, false, Qt::OtherFocusReason);
      }
      return true;
    default:
      break;
  }
  // In an edit field the bare letter is text, so there Alt is required. Shift makes no difference.
  if (acceleratorKey_ != 0 && key.key() == acceleratorKey_ && !(modifiers & Qt::ControlModifier) &&
      ((modifiers & Qt::AltModifier) || onButton)) {
    acceleratedButton_->click();
    return true;
  }
  return false;
}

void KeyboardRules::FocusIn(QWidget& control, Qt::FocusReason reason) {
  auto* pushButton = qobject_cast<QPushButton*>(&control);
  // Comes before the test of the reason, since a push button focused by the mouse becomes active
  // too.
  MakeActive(pushButton != nullptr ? pushButton : defaultButton_);
  if (!ByKeyboardOrCommand(reason)) return;
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    SelectWhole(*edit);
  } else if (auto* radio = qobject_cast<QRadioButton*>(&control); radio && !radio->isChecked()) {
    // The click toggles the button at once, so whatever is connected to toggled runs inside this
    // call and may move the focus again.
    radio->click();
  }
}

void KeyboardRules::MoveFocus(QWidget& from, int step, bool tabStopsOnly, Qt::FocusReason reason) {
  const qsizetype count = focusOrder_.size();
  qsizetype index = focusOrder_.indexOf(&from);
  // From a control outside the list, the first step lands on an end. With 13 entries, step 1
  // starts at 12 and tries (12 + 1 + 13) % 13 = 0; step -1 starts at 0 and tries 12. Adding count
  // keeps the sum from going negative.
  if (index < 0) index = step > 0 ? count - 1 : 0;
  // The last try is the starting control itself, so the walk ends even if nothing else can take
  // the focus.
  for (qsizetype tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    QWidget& candidate = *focusOrder_[index];
    if (CanTakeFocus(candidate) && (!tabStopsOnly || IsTabStop(candidate))) {
      candidate.setFocus(reason);
      return;
    }
  }
}

// The default flag is for drawing; Enter goes through activeButton_. Outside a QDialog Qt does not
// clear the flag on the other buttons, so the loop does.
void KeyboardRules::MakeActive(QPushButton* button) {
  activeButton_ = button;
  for (QWidget* control : focusOrder_) {
    if (auto* pushButton = qobject_cast<QPushButton*>(control)) {
      pushButton->setDefault(pushButton == button);
    }
  }
}

}  // namespace zarn
