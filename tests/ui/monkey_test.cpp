// A monkey at the real window: seeded random keys and clicks, with the error
// display replaced by a recorder. After every event at most one radio button
// is chosen, the sign label holds a sign or nothing, CalcControlWord is in
// force with no fault pending, and the window still answers. The seed is
// fixed so that a failure reproduces; ZARN_MONKEY_SEED=<number> tries another.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdint>
#include <deque>
#include <random>

#include "fpu.h"
#include "window_driver.h"

namespace {

constexpr int kEvents = 10000;

// Steps of WindowDriver::Run: single keys, and now and then a number typed
// over a field's text or Alt+L to clear, so that calculations succeed and
// fault as well as fail to convert.
const QStringList kKeys = QStringLiteral(
                              "0 1 2 3 4 5 6 7 8 9 . , - + e E a x z L l Alt+L Return Enter "
                              "Shift+Return Ctrl+Return Alt+Return Shift+Enter Tab Shift+Tab "
                              "Ctrl+Tab Up Down Left Right Alt+Down Shift+Left Space Esc Backspace "
                              "Home End")
                              .split(u' ');
const QStringList kNumbers = QStringLiteral(
                                 "Alt+L|Ctrl+A type:0|Ctrl+A type:2.5|Ctrl+A type:7|Ctrl+A "
                                 "type:1e308|Ctrl+A type:1e400|Ctrl+A type:-3|Ctrl+A type:1e-400")
                                 .split(u'|');

// What the recorder may see: the three fault messages and the conversion's.
bool IsAKnownMessage(const QString& message) {
  static const QRegularExpression convert(
      QStringLiteral("\\A'.*' is not a valid floating point value\\z"),
      QRegularExpression::DotMatchesEverythingOption);
  return message == u"Invalid floating point operation" ||
         message == u"Floating point division by zero" || message == u"Floating point overflow" ||
         convert.match(message).hasMatch();
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

private slots:
  void randomKeysAndClicksKeepTheWindowSound() {
    bool seedGiven = false;
    const std::uint32_t seed = qEnvironmentVariableIntValue("ZARN_MONKEY_SEED", &seedGiven);
    std::mt19937 random(seedGiven ? seed : 20261222u);  // mt19937's output is the same everywhere
    const auto below = [&](std::uint32_t n) { return static_cast<int>(random() % n); };

    WindowDriver driver;
    zarn::TFRM_Calculadora& window = driver.Window();
    const QList<QRadioButton*> radios = window.findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 4);
    const QLabel& sign = driver.Find<QLabel>(QStringLiteral("LB_X"));
    const QStringList signs{QString(), QStringLiteral("+"), QStringLiteral("-"),
                            QStringLiteral("X"), QStringLiteral("/")};

    std::deque<QString> recent;  // the last events, to report with a failure
    for (int event = 0; event < kEvents; ++event) {
      QString step;
      const int kind = below(8);
      if (kind < 2) {
        const QPoint point(below(window.width()), below(window.height()));
        step = QStringLiteral("click at %1,%2").arg(point.x()).arg(point.y());
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, point);
      } else {
        const QStringList& steps = kind == 2 ? kNumbers : kKeys;
        step = steps[below(steps.size())];
        driver.Run(step);
      }
      recent.push_back(step);
      if (recent.size() > 30) recent.pop_front();
      const auto where = [&] {
        QStringList last(recent.begin(), recent.end());
        return QStringLiteral("event %1, the last: %2").arg(event).arg(last.join(u' '));
      };

      int chosen = 0;
      for (const QRadioButton* radio : radios) chosen += radio->isChecked() ? 1 : 0;
      QVERIFY2(chosen <= 1, qPrintable(where()));
      QVERIFY2(signs.contains(sign.text()), qPrintable(sign.text() + u' ' + where()));
      QVERIFY2(zarn::ReadControlWord() == zarn::CalcControlWord, qPrintable(where()));
      constexpr std::uint16_t trapping =
          zarn::InvalidOperationFlag | zarn::ZeroDivideFlag | zarn::OverflowFlag;
      QVERIFY2((zarn::ReadStatusWord() & trapping) == 0, qPrintable(where()));
      QVERIFY2(window.isVisible(), qPrintable(where()));
    }
    // No key types a "|", so the recorded messages split apart cleanly.
    for (const QString& message : driver.Raised().split(u'|', Qt::SkipEmptyParts)) {
      QVERIFY2(IsAKnownMessage(message), qPrintable(message));
    }

    // Alive: after all that, a plain calculation still works.
    driver.Run(QStringLiteral("Alt+L 6 Tab 3 click:BT_Divide"));
    QCOMPARE(driver.State(), QStringLiteral("6|/|3|2"));
  }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
