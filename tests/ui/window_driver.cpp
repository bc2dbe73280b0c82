/*
 * Plays scripts of mouse and keyboard steps on a real calculator window and reads back what it
 * shows. Run cuts the script into steps and Step turns each into Qt test events. Errors come back
 * through the handler set in the constructor, which stores the message together with State() at
 * that moment.
 */
#include "window_driver.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "fpu.h"

WindowDriver::WindowDriver() {
  zarn::ResetFloatingPoint();
  window_ = std::make_unique<zarn::TFRM_Calculadora>();
  // The handler keeps this, so the driver has to stay at the same address for as long as its
  // window lives.
  window_->SetErrorDisplay([this](const zarn::Exception& error) {
    raised_.append(QString::fromUtf8(error.what()));
    statesWhenRaised_.append(State());
  });
  window_->show();
  window_->activateWindow();
  // Keys reach a focused control only in an active window, so no script is started without one.
  if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the window did not become active");
}

void WindowDriver::Run(const QString& script) {
  // A blank always ends a step, so type: cannot carry one; the step Space types it.
  for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) Step(step);
}

void WindowDriver::Step(const QString& step) {
  QWindow* window = window_->windowHandle();
  const auto control = [&](QLatin1StringView prefix) -> QWidget& {
    return Find(step.mid(prefix.size()));
  };
  if (step.startsWith(QLatin1StringView("click:"))) {
    QTest::mouseClick(&control(QLatin1StringView("click:")), Qt::LeftButton);
  } else if (step.startsWith(QLatin1StringView("press:"))) {
    QTest::mousePress(&control(QLatin1StringView("press:")), Qt::LeftButton);
  } else if (step.startsWith(QLatin1StringView("release:"))) {
    QTest::mouseRelease(&control(QLatin1StringView("release:")), Qt::LeftButton);
  } else if (step.startsWith(QLatin1StringView("type:"))) {
    for (QChar character : step.mid(5)) {
      if (character.unicode() < 0x80) {
        QTest::keyClick(window, character.toLatin1());
      } else {
        // No key of its own: what an input method delivers.
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
      }
    }
  } else if (step.size() == 1) {
    QTest::keyClick(window, step.front().toLatin1());
  } else {
    const QKeySequence sequence = QKeySequence::fromString(step, QKeySequence::PortableText);
    // A misspelt name parses to Key_unknown and a comma-separated sequence to more than one key;
    // either stops the run instead of sending a wrong key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
      qFatal("not a key: %s", qPrintable(step));
    }
    Qt::Key key = sequence[0].key();
    const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    // The platform reports Shift+Tab as Backtab.
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    QTest::keyClick(window, key, modifiers);
  }
}

QString WindowDriver::FocusName() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

QString WindowDriver::State() const {
  return QStringList{Find<QLineEdit>(QStringLiteral("Edit1")).text(),
                     Find<QLabel>(QStringLiteral("LB_X")).text(),
                     Find<QLineEdit>(QStringLiteral("Edit2")).text(),
                     Find<QLineEdit>(QStringLiteral("Edit3")).text()}
      .join(u'|');
}
