// The window on screens shown at twice the scale, as QT_SCALE_FACTOR=2 on
// the two screens of two_screens.json gives them: "small", 1280 x 800
// pixels, is 640 x 400 for the window; "large", 1920 x 1080 pixels beside
// it, is 960 x 540 at 1280,0 (Qt keeps a screen's corner where it is).
#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "frm_calculadora.h"

namespace {

QRect AreaOf(const char* name) {
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->name() == QLatin1StringView(name)) return screen->availableGeometry();
  return {};
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QCOMPARE(AreaOf("small"), QRect(0, 0, 640, 400));
    QCOMPARE(AreaOf("large"), QRect(1280, 0, 960, 540));
  }

  // 194,152 would put the right part of the window off the small screen.
  void windowOpensWholeOnTheSmallScreen() {
    zarn::TFRM_Calculadora window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    QVERIFY2(QRect(0, 0, 640, 400).contains(frame),
             qPrintable(QStringLiteral("frame at %1,%2").arg(frame.x()).arg(frame.y())));
    QCOMPARE(frame.right(), 639);   // moved just enough to the left
    QCOMPARE(frame.bottom(), 399);  // and up
    QCOMPARE(window.size(), QSize(549, 247));
  }

  void placedWholeOnTheScreenThatHoldsTheCorner_data() {
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("placed");
    // The window's frame is 551 x 249 here.       corner              placed
    QTest::newRow("fits on the small screen") << QPoint(10, 20) << QPoint(10, 20);
    QTest::newRow("beyond the small one's right") << QPoint(194, 20) << QPoint(89, 20);
    QTest::newRow("fits on the large screen") << QPoint(1400, 152) << QPoint(1400, 152);
    QTest::newRow("beyond the large one's corner") << QPoint(2000, 500) << QPoint(1689, 291);
    QTest::newRow("between the screens: the window's, the small one")
        << QPoint(700, 152) << QPoint(89, 151);
    QTest::newRow("on no screen: the window's") << QPoint(-300, -50) << QPoint(0, 0);
  }

  void placedWholeOnTheScreenThatHoldsTheCorner() {
    QFETCH(QPoint, corner);
    QFETCH(QPoint, placed);
    zarn::TFRM_Calculadora window;
    QCOMPARE(window.frameGeometry().size(), QSize(551, 249));
    zarn::PlaceOnScreen(window, corner);
    QCOMPARE(window.frameGeometry().topLeft(), placed);
  }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
