// The application as start-up builds it: its identity, the error edge of the
// event loop, the real error display over the window, and the re-reading of
// the decimal mark when the locale changes.
#include "application.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <new>

#include "application_info.h"
#include "decimal_mark.h"
#include "error_display.h"
#include "errors.h"
#include "fpu.h"
#include "frm_calculadora.h"

namespace {

// Runs `step` and, once a modal box is up, reads its text and presses OK.
// Returns the texts of every box that came up, joined by "|".
QString BoxesShownBy(const std::function<void()>& step) {
  QStringList texts;
  std::function<void()> watch = [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      texts << box->windowTitle() + ": " +
                   box->findChild<QPlainTextEdit*>("message")->toPlainText();
      QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
    }
  };
  // A modal box holds step() until it is closed, so the timer has to run before step() starts: its
  // ticks are then delivered by the box's own event loop.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, watch);
  poll.start(10);
  step();
  return texts.join(u'|');
}

QString FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QString();
}

// An object whose events raise an error, as a command's would, or fail to
// allocate, as Qt's own handling of an event may.
class Raising : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      throw zarn::EConvertError("'x' is not a valid floating point value");
    if (event->type() == QEvent::User + 1) throw std::bad_alloc();
    return QObject::event(event);
  }
};

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before each test function, so a control word changed by one test does not
  // reach the next.
  void init() { zarn::ResetFloatingPoint(); }

  void carriesItsIdentity() {
    QCOMPARE(QApplication::applicationName(), QString("Zarn Calculator"));
    QCOMPARE(QApplication::applicationVersion(), QString("1.0.0.0"));
    QCOMPARE(QApplication::organizationName(), QString("Belmirax Info Services"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString(zarn::DesktopFileName));
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
    zarn::TFRM_Calculadora window;
    window.show();
    QCOMPARE(window.windowTitle(), QString("Calculadora"));
    QCOMPARE(zarn::ReadControlWord(), zarn::CalcControlWord);
  }

  void divisionByZeroShowsTheBoxOverTheState() {
    zarn::TFRM_Calculadora window;
    QString stateWhenShown;
    // ShowError returns only once the box is dismissed, so the sign and the result are read first:
    // they are what the window shows as the box comes up.
    window.SetErrorDisplay([&](const zarn::Exception& error) {
      stateWhenShown = window.findChild<QLabel*>("LB_X")->text() + " " +
                       window.findChild<QLineEdit*>("Edit3")->text();
      zarn::ShowError(&window, error);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* edit2 = window.findChild<QLineEdit*>("Edit2");
    QTest::keyClicks(window.findChild<QLineEdit*>("Edit1"), "8");
    QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClicks(edit2, "2");
    QTest::mouseClick(window.findChild<QPushButton*>("BT_Divide"), Qt::LeftButton);
    // 8 / 2 leaves 4 in Edit3, the old result that the failing division below must not touch.
    QCOMPARE(window.findChild<QLineEdit*>("Edit3")->text(), QString("4"));

    edit2->setFocus();
    edit2->setText("0");
    const QString shown = BoxesShownBy(
        [&] { QTest::mouseClick(window.findChild<QPushButton*>("BT_Divide"), Qt::LeftButton); });
    QCOMPARE(shown, QString("Zarn Calculator: Floating point division by zero."));
    QCOMPARE(stateWhenShown, QString("/ 4"));
    QTRY_COMPARE(FocusName(), QString("BT_Divide"));

    edit2->setText("abc");
    // Return goes to the focused BT_Divide and presses it, so 8 / abc fails; the message carries
    // the operand between U+2068 and U+2069.
    QCOMPARE(
        BoxesShownBy([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }),
        QStringLiteral("Zarn Calculator: '\u2068abc\u2069' is not a valid floating point value."));
    QTRY_COMPARE(FocusName(), QString("BT_Divide"));
    // 8 / 4 gives 2: neither error keeps the next calculation from working or changes the control
    // word.
    edit2->setText("4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.findChild<QLineEdit*>("Edit3")->text(), QString("2"));
    QCOMPARE(zarn::ReadControlWord(), zarn::CalcControlWord);
  }

  void afterTheBoxTheFieldKeepsItsCaret() {
    zarn::TFRM_Calculadora window;
    window.SetErrorDisplay([&](const zarn::Exception& error) { zarn::ShowError(&window, error); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.findChild<QWidget*>("RB_Somar"), Qt::LeftButton);
    auto* edit2 = window.findChild<QLineEdit*>("Edit2");
    edit2->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(edit2, "abc");
    // Position 1 is neither end of "abc", so a field that moved its caret to an end or selected
    // its text on regaining the focus would be noticed.
    edit2->setCursorPosition(1);
    // Edit1 was left empty and is named before the abc in Edit2, so nothing stands between the
    // isolating marks.
    QCOMPARE(
        BoxesShownBy([&] { QTest::keyClick(edit2, Qt::Key_Return); }),
        QStringLiteral("Zarn Calculator: '\u2068\u2069' is not a valid floating point value."));
    QTRY_COMPARE(FocusName(), QString("Edit2"));
    QVERIFY(!edit2->hasSelectedText());
    QCOMPARE(edit2->cursorPosition(), 1);
  }

  void anErrorNeverCrossesTheEventLoop() {
    Raising raising;
    const QString shown = BoxesShownBy([&] {
      // The event queue owns the posted event and delivers it while qWait runs the loop, so the
      // exception is thrown inside event delivery, and the box comes up while BoxesShownBy still
      // polls.
      QCoreApplication::postEvent(&raising, new QEvent(QEvent::User));
      QTest::qWait(100);
    });
    QCOMPARE(shown, QStringLiteral(
                        "Zarn Calculator: '\u2068x\u2069' is not a valid floating point value."));
  }

  void anAllocationFailureIsShownAsOutOfMemory() {
    Raising raising;
    const QString shown = BoxesShownBy([&] {
      QCoreApplication::postEvent(&raising, new QEvent(QEvent::Type(QEvent::User + 1)));
      QTest::qWait(100);
    });
    QCOMPARE(shown, QStringLiteral("Zarn Calculator: Out of memory."));
  }

  void aLocaleChangeReReadsTheDecimalMark() {
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", "pt_BR.UTF-8");
    // The first change is posted and needs processEvents to arrive; the second, below, is sent and
    // handled before sendEvent returns. Each mark is copied at once, as the next change overwrites
    // it.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
    const char mark = zarn::DecimalMark;
    qputenv("LC_ALL", "C");
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &localeChange);
    const char back = zarn::DecimalMark;
    // The variable is put back before QSKIP and QCOMPARE, as both can leave the function early.
    qputenv("LC_ALL", saved);
    // qgetenv gives an empty array for an unset variable, and putting that back could leave LC_ALL
    // set but empty, so it is removed instead.
    if (!std::getenv("LC_ALL") || saved.isEmpty()) qunsetenv("LC_ALL");
    if (mark == '.') QSKIP("pt_BR.UTF-8 is not installed");
    QCOMPARE(mark, ',');
    QCOMPARE(back, '.');
  }
};

// QTEST_MAIN would build a plain QApplication; the tests need zarn::TApplication, whose identity,
// error handling and locale handling they check. It is built before the test object and outlives
// it.
int main(int argc, char* argv[]) {
  zarn::ResetFloatingPoint();
  zarn::TApplication application(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
