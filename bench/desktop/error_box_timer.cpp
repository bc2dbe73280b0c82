// How fast the real window answers with a huge operand, on a real X server:
// the keys are real key events (XTest), sent through the server as a
// keyboard's are. For each kind of operand in Edit1 (with "1" in Edit2 and
// "Somar" chosen) it measures, several times:
//
//   box       from Enter to the error box shown on the screen (exposed)
//   dismiss   from Esc to the box gone and the focus back in Edit1
//   next key  from Tab to the focus in Edit2
//
// and prints the median and the largest of each in milliseconds.
//
//   error_box_timer [REPETITIONS]      (default 5; needs DISPLAY, xcb)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "application.h"
#include "error_display.h"
#include "fake_keys.h"
#include "frm_calculadora.h"

namespace {

// Words of many scripts, so that the text runs through every shaper and the
// bidirectional algorithm.
QString MixedScripts(qsizetype length) {
  const QString words = QString::fromUtf8(
      "12 abc \u0661\u0662\u0663 \u05e9\u05dc\u05d5\u05dd \u4f60\u597d "
      "\u0928\u092e\u0938\u094d\u0924\u0947 \u0e44\u0e17\u0e22 \u0395\u03bb\u03bb\u03b7\u03bd "
      "\u041a\u0438\u0440 \U0001F600 ");
  QString text;
  text.reserve(length + words.size());
  while (text.size() < length) text += words;
  text.truncate(length);
  if (text.back().isHighSurrogate()) text.back() = u'x';
  return text;
}

struct Kind {
  const char* name;
  QString operand;
};

struct Times {
  double box = 0, dismiss = 0, nextKey = 0;
};

bool BoxShown() {
  QWidget* box = QApplication::activeModalWidget();
  return box != nullptr && box->windowHandle() != nullptr && box->windowHandle()->isExposed();
}

// One Enter, Esc, Tab round; the checks run every millisecond, also inside
// the box's own event loop.
Times Measure(FakeKeys& keys, QLineEdit& edit1, QLineEdit& edit2) {
  Times times;
  enum class Stage { Box, Dismiss, NextKey } stage = Stage::Box;
  QEventLoop done;
  QElapsedTimer clock;
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (stage == Stage::Box && BoxShown()) {
      times.box = elapsed;
      stage = Stage::Dismiss;
      clock.start();
      keys.Press("Escape");
    } else if (stage == Stage::Dismiss && QApplication::activeModalWidget() == nullptr &&
               edit1.hasFocus()) {
      times.dismiss = elapsed;
      stage = Stage::NextKey;
      clock.start();
      keys.Press("Tab");
    } else if (stage == Stage::NextKey && edit2.hasFocus()) {
      times.nextKey = elapsed;
      poll.stop();
      done.quit();
    }
  });
  QTimer::singleShot(120000, &done, [] { qFatal("error_box_timer: no answer within 2 minutes"); });
  poll.start();
  clock.start();
  keys.Press("Return");
  done.exec();
  return times;
}

void FocusEdit1(QWidget& window, QLineEdit& edit1) {
  window.activateWindow();
  edit1.setFocus(Qt::MouseFocusReason);
  if (!QTest::qWaitFor([&] { return window.isActiveWindow() && edit1.hasFocus(); }, 5000)) {
    qFatal("error_box_timer: the window did not take the focus");
  }
  QTest::qWait(100);  // the server's own focus change settles
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int qtArgc = 1;
  zarn::TApplication application(qtArgc, argv);
  zarn::TFRM_Calculadora window;
  window.SetErrorDisplay(
      [&window](const zarn::Exception& error) { zarn::ShowError(&window, error); });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) qFatal("error_box_timer: no window");
  auto& edit1 = *window.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  auto& edit2 = *window.findChild<QLineEdit*>(QStringLiteral("Edit2"));
  window.findChild<QRadioButton*>(QStringLiteral("RB_Somar"))->setChecked(true);
  edit2.setText(QStringLiteral("1"));

  const std::vector<Kind> kinds = {
      {"abc (3 characters)", QStringLiteral("abc")},
      {"1,000 digits and x", QString(999, u'7') + u'x'},
      {"1 MiB of digits", QString(1 << 20, u'7')},
      {"4 MiB of digits", QString(4 << 20, u'7')},
      {"16 MiB of digits", QString(16 << 20, u'7')},
      {"32 MiB of digits", QString(32 << 20, u'7')},
      {"64 MiB of digits", QString(64 << 20, u'7')},
      {"1 MiB of mixed scripts", MixedScripts(1 << 20)},
  };
  FakeKeys keys;
  std::printf("%-24s %21s %21s %21s\n", "operand in Edit1", "box (median/max ms)",
              "dismiss (median/max)", "next key (median/max)");
  for (const Kind& kind : kinds) {
    edit1.setText(kind.operand);
    std::vector<double> box, dismiss, nextKey;
    for (int i = 0; i < repetitions; ++i) {
      FocusEdit1(window, edit1);
      const Times times = Measure(keys, edit1, edit2);
      box.push_back(times.box);
      dismiss.push_back(times.dismiss);
      nextKey.push_back(times.nextKey);
    }
    std::printf("%-24s %12.1f %8.1f %12.1f %8.1f %12.1f %8.1f\n", kind.name, Median(box),
                *std::max_element(box.begin(), box.end()), Median(dismiss),
                *std::max_element(dismiss.begin(), dismiss.end()), Median(nextKey),
                *std::max_element(nextKey.begin(), nextKey.end()));
    std::fflush(stdout);
  }
  return 0;
}
