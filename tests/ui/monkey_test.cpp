// A monkey at the real window: seeded random keys, clicks and pastes, with
// the error display replaced by a recorder. After every event at most one
// radio button is chosen, the sign label holds a sign or nothing,
// CalcControlWord is in force with no fault pending, and the window still
// answers; after every "=" the result field and the error, if any, are what
// the calculation core gives for the texts that the fields showed. The seed
// is fixed so that a failure reproduces; ZARN_MONKEY_SEED=<number> tries
// another.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cstdint>
#include <deque>
#include <random>
#include <string_view>

#include "commands.h"
#include "errors.h"
#include "fpu.h"
#include "window_driver.h"

using namespace std::string_view_literals;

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

// What the pastes bring: long texts, other scripts, NULs, direction marks.
const QStringList kPastes = {
    QString(5000, u'7'),
    QStringLiteral("1e-400"),
    QString(3000, u'9') + QStringLiteral("e-3000"),
    QStringLiteral("0.") + QString(4500, u'3'),
    QString::fromUtf8("\u0661\u0662\u0663"),
    QString::fromUtf8("3,5 \u00bd \u00e9 \u221e"),
    QStringView(u"2\0abc"sv).toString(),
    QStringView(u"\0"sv).toString(),
    QStringView(u"8\0"
                u"9")
        .toString(),
    QString::fromUtf8("\u200f12\u200e3\u202e45\u202c"),
    QString::fromUtf8("\u20674\u2069\u2069"),
    QStringLiteral("  12  "),
};

// The result of "=" that the calculation core gives, apart from the window,
// for the texts that the fields show (where a NUL would show as a blank):
// the result field's text and the message of the error, if any.
QStringList EqualsByTheCore(const WindowDriver& driver) {
  const auto shown = [&](const char* name) {
    // Qt's field draws a NUL as a blank.
    return driver.Find<QLineEdit>(QString::fromLatin1(name))
        .text()
        .replace(QChar(u'\0'), QChar(u' '))
        .toUtf8()
        .toStdString();
  };
  const auto chosen = [&](const char* name) {
    return driver.Find<QRadioButton>(QString::fromLatin1(name)).isChecked();
  };
  zarn::TCalcState state;
  state.Edit1 = shown("Edit1");
  state.Edit2 = shown("Edit2");
  state.Edit3 = driver.Find<QLineEdit>(QStringLiteral("Edit3")).text().toUtf8().toStdString();
  state.LB_X = driver.Find<QLabel>(QStringLiteral("LB_X")).text().toUtf8().toStdString();
  state.RB_Somar = chosen("RB_Somar");
  state.RB_Multiplicar = chosen("RB_Multiplicar");
  state.RB_Dividir = chosen("RB_Dividir");
  state.RB_Subtrair = chosen("RB_Subtrair");
  QString error;
  try {
    zarn::BT_IgualClick(state);
  } catch (const zarn::Exception& raised) {
    error = QString::fromUtf8(raised.what());
  }
  zarn::ResetFloatingPoint();
  return {QString::fromUtf8(state.Edit3), error};
}

// Whether the step runs "=": Enter or Return without modifiers while neither
// "Limpar" nor a small operation button has the focus, Space on "=", or a
// click that lands on "=".
bool RunsEquals(const QString& step, const QWidget* focus, const QWidget* clicked,
                const QWidget& equals) {
  if (clicked != nullptr) return clicked == &equals;
  if (step == u"Space") return focus == &equals;
  if (step != u"Return" && step != u"Enter") return false;
  const auto* button = qobject_cast<const QPushButton*>(focus);
  return button == nullptr || button == &equals;
}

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
    const auto& equals = driver.Find<QPushButton>(QStringLiteral("BT_Igual"));
    const auto& result = driver.Find<QLineEdit>(QStringLiteral("Edit3"));
    int equalsRun = 0;

    std::deque<QString> recent;  // the last events, to report with a failure
    for (int event = 0; event < kEvents; ++event) {
      QString step;
      QWidget* clicked = nullptr;
      const QWidget* focus = QApplication::focusWidget();
      const int kind = below(9);
      QPoint point;
      if (kind < 2) {
        point = QPoint(below(window.width()), below(window.height()));
        step = QStringLiteral("click at %1,%2").arg(point.x()).arg(point.y());
        clicked = window.childAt(point);
        if (clicked == nullptr) clicked = &window;
      } else if (kind == 3) {
        const int paste = below(kPastes.size());
        step = QStringLiteral("paste:%1").arg(paste);
        QApplication::clipboard()->setText(kPastes[paste]);
      } else {
        const QStringList& steps = kind == 2 ? kNumbers : kKeys;
        step = steps[below(steps.size())];
      }
      const bool runsEquals = RunsEquals(step, focus, clicked, equals);
      const QStringList expected = runsEquals ? EqualsByTheCore(driver) : QStringList();
      const qsizetype raisedBefore = driver.StatesWhenRaised().size();
      if (kind < 2) {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, point);
      } else if (kind == 3) {
        driver.Run(below(2) ? QStringLiteral("Ctrl+V") : QStringLiteral("Ctrl+A Ctrl+V"));
      } else {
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
      if (runsEquals) {
        ++equalsRun;
        const bool raised = driver.StatesWhenRaised().size() > raisedBefore;
        const QString message = raised ? driver.Raised().section(u'|', -1) : QString();
        QVERIFY2(result.text() == expected[0],
                 qPrintable(result.text().left(60) + QStringLiteral(" != ") + expected[0].left(60) +
                            u' ' + where()));
        QVERIFY2(message == expected[1], qPrintable(message.left(60) + QStringLiteral(" != ") +
                                                    expected[1].left(60) + u' ' + where()));
      }
    }
    QVERIFY2(equalsRun > 100, qPrintable(QString::number(equalsRun)));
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
