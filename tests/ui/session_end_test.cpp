// The end of the session as the running event loop sees it: a termination
// signal, and the session manager's quit (Qt's XSMP client answers the
// manager's "Die" with a QEvent::Quit to the application). Either stops the
// loop with exit code 0, also while an error box is up.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "application.h"
#include "error_display.h"
#include "fpu.h"
#include "frm_calculadora.h"
#include "signal_quit.h"

namespace {

enum class TEnd { Signal, SessionManagerQuit };

}  // namespace

Q_DECLARE_METATYPE(TEnd)

class SessionEndTest : public QObject {
  Q_OBJECT

private slots:
  // Here rather than in main: Qt Test puts in handlers of its own for these
  // signals when it starts, which would print a stack trace instead.
  void initTestCase() {
    zarn::CatchTerminationSignals();
    zarn::QuitLoopOnTerminationSignals();
  }

  void init() { zarn::ResetFloatingPoint(); }

  void endsTheLoop_data() {
    QTest::addColumn<TEnd>("end");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("boxUp");
    for (const bool boxUp : {false, true}) {
      const char* when = boxUp ? " with the box up" : "";
      QTest::addRow("SIGTERM%s", when) << TEnd::Signal << SIGTERM << boxUp;
      QTest::addRow("SIGINT%s", when) << TEnd::Signal << SIGINT << boxUp;
      QTest::addRow("SIGHUP%s", when) << TEnd::Signal << SIGHUP << boxUp;
      QTest::addRow("the session manager's quit%s", when) << TEnd::SessionManagerQuit << 0 << boxUp;
    }
  }

  void endsTheLoop() {
    QFETCH(TEnd, end);
    QFETCH(int, signal);
    QFETCH(bool, boxUp);
    zarn::TFRM_Calculadora window;
    bool boxClosed = false;
    window.SetErrorDisplay([&](const zarn::Exception& error) {
      zarn::ShowError(&window, error);
      boxClosed = true;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const auto endSession = [&] {
      if (end == TEnd::Signal) {
        raise(signal);
      } else {
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
      }
    };
    QTimer::singleShot(0, &window, [&] {
      if (!boxUp) return endSession();
      // 1 / 0 brings up the box; the session ends while it is shown.
      QTimer::singleShot(50, &window, endSession);
      window.findChild<QLineEdit*>("Edit1")->setText("1");
      window.findChild<QLineEdit*>("Edit2")->setText("0");
      QTest::mouseClick(window.findChild<QPushButton*>("BT_Divide"), Qt::LeftButton);
    });
    // A loop that does not end fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(boxClosed, boxUp);
  }
};

int main(int argc, char* argv[]) {
  // As a program started with the default actions (a background job of a
  // script would have SIGINT ignored, which then stays ignored).
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  zarn::ResetFloatingPoint();
  zarn::TApplication application(argc, argv);
  SessionEndTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "session_end_test.moc"
