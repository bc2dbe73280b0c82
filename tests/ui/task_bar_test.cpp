// What task bars and window switchers show for the window: its icon at each
// size, drawn for that size, and its icon text beside the title.
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTest>

#include "frm_calculadora.h"
#include "window_icon.h"

class TaskBarTest : public QObject {
  Q_OBJECT

private slots:
  void iconHasEverySizeAsInstalled_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128})
      QTest::newRow(qPrintable(QString::number(size))) << size;
  }

  // The compiled-in pixels are those of the installed PNG of the same size:
  // not a scaled copy of another size, and not left behind by a new drawing.
  // Compared premultiplied, as pixmaps hold them.
  void iconHasEverySizeAsInstalled() {
    QFETCH(int, size);
    const QIcon icon = zarn::WindowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage shown = icon.pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage installed =
        QImage(QStringLiteral(ZARN_RESOURCES "/zarn-calculator-%1.png").arg(size))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(installed.size(), QSize(size, size));
    QCOMPARE(shown, installed);
  }

  void the32PixelImageKeepsItsSixteenColours() {
    const QImage image = zarn::WindowIcon().pixmap(QSize(32, 32)).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
  }

  void iconTextNamesTheApplicationBesideTheTitle() {
    zarn::TFRM_Calculadora window;
    QCOMPARE(window.windowTitle(), QString("Calculadora"));
    QCOMPARE(window.windowIconText(), QString("Zarn Calculator"));
  }
};

QTEST_MAIN(TaskBarTest)
#include "task_bar_test.moc"
