// Readability under light and dark themes, read from the pixels of the
// rendered window: every caption at least 4.5:1 against what lies behind
// it, every radio circle at least 3:1 against the window, the chosen circle
// told apart from the others by at least 3:1, and the small operation
// buttons' captions black wherever their face is light.
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "contrast.h"
#include "theme_palettes.h"
#include "window_driver.h"

namespace {

// The colour that covers most of the area: what the text is drawn on.
QColor Background(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  const auto most = std::max_element(counts.cbegin(), counts.cend());
  return QColor(most.key());
}

// The pixel of the area that stands out most from `behind`: the core of a
// stroke of text, which antialiasing leaves at the text's own colour.
QColor MostContrasting(const QImage& image, const QRect& area, const QColor& behind) {
  QColor best = behind;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel(image.pixel(x, y));
      if (zarn::ContrastRatio(pixel, behind) > zarn::ContrastRatio(best, behind)) best = pixel;
    }
  }
  return best;
}

// The pixels of a circle's band between the radii `inner` and `outer`.
QList<QColor> Band(const QImage& image, const QRect& circle, double inner, double outer) {
  const QPointF centre = QRectF(circle).center();
  QList<QColor> pixels;
  for (int y = circle.top(); y <= circle.bottom(); ++y) {
    for (int x = circle.left(); x <= circle.right(); ++x) {
      const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
      if (distance >= inner && distance <= outer) pixels.append(QColor(image.pixel(x, y)));
    }
  }
  return pixels;
}

double BestContrast(const QList<QColor>& pixels, const QColor& against) {
  double best = 1;
  for (const QColor& pixel : pixels) best = std::max(best, zarn::ContrastRatio(pixel, against));
  return best;
}

QRect InWindow(const QWidget& control, const QRect& area) {
  return area.translated(control.mapTo(control.window(), QPoint(0, 0)));
}

QRect IndicatorOf(const QRadioButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  return InWindow(
      button, button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button));
}

QRect CaptionOf(const QRadioButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  return InWindow(button,
                  button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button));
}

QString Describe(const QColor& one, const QColor& other) {
  return QStringLiteral("%1 on %2: %3:1")
      .arg(one.name(), other.name())
      .arg(zarn::ContrastRatio(one, other), 0, 'f', 2);
}

enum class Theme { Light, AdwaitaLight, Dark, DarkAfterLight };

void UseTheme(Theme theme) {
  switch (theme) {
    case Theme::Light:
      QApplication::setPalette(QApplication::style()->standardPalette());
      break;
    case Theme::AdwaitaLight:
      QApplication::setPalette(AdwaitaLightPalette());
      break;
    case Theme::Dark:
    case Theme::DarkAfterLight:
      QApplication::setPalette(DarkPalette());
      break;
  }
}

}  // namespace

class ThemeContrastTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void contrastRatioAsWcagDefinesIt_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    // first                   second                    ratio
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
    QTest::newRow("#767676 on white, just AA")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white, just not")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("silver on white") << QColor(0xC0, 0xC0, 0xC0) << QColor(Qt::white) << 1.81;
    QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
  }

  void contrastRatioAsWcagDefinesIt() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY(std::abs(zarn::ContrastRatio(first, second) - ratio) < 0.01);
    QVERIFY(std::abs(zarn::ContrastRatio(second, first) - ratio) < 0.01);  // either order
  }

  void readableInEveryTheme_data() {
    QTest::addColumn<Theme>("theme");
    QTest::newRow("light") << Theme::Light;
    QTest::newRow("light, grey text") << Theme::AdwaitaLight;
    QTest::newRow("dark") << Theme::Dark;
    QTest::newRow("dark after light") << Theme::DarkAfterLight;
  }

  void readableInEveryTheme() {
    QFETCH(Theme, theme);
    UseTheme(theme == Theme::DarkAfterLight ? Theme::Light : theme);
    WindowDriver calc;
    calc.Run(QStringLiteral("click:RB_Dividir click:Edit1 7 Tab 2 Return"));
    QCOMPARE(calc.State(), QString("7|/|2|3.5"));
    if (theme == Theme::DarkAfterLight) {
      UseTheme(Theme::Dark);
      QCoreApplication::processEvents();
    }
    Check(calc, QString::fromLatin1(QTest::currentDataTag()));
  }

  // Under the desktop's own colours: gtk_theme_check.sh runs this under Qt's
  // GTK 3 platform theme with Adwaita and with Adwaita-dark, and names the
  // one it expects, so that a theme that failed to load does not pass.
  void readableUnderThePlatformTheme() {
    const QString expected = qEnvironmentVariable("ZARN_EXPECTED_THEME");
    if (expected.isEmpty()) QSKIP("run by tests/ui/gtk_theme_check.sh under a platform theme");
    QApplication::setPalette(QPalette());  // the platform theme's own
    const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    QCOMPARE(QString(dark ? "dark" : "light"), expected);
    WindowDriver calc;
    calc.Run(QStringLiteral("click:RB_Dividir click:Edit1 7 Tab 2 Return"));
    QCOMPARE(calc.State(), QString("7|/|2|3.5"));
    Check(calc, QStringLiteral("platform_") + expected);
  }

private:
  // Fails with every shortfall, and keeps the picture that shows them.
  static void Check(const WindowDriver& calc, const QString& name) {
    const QImage image = calc.Window().grab().toImage();
    const QString failures = Failures(calc, image);
    if (!failures.isEmpty()) {
      image.save(QStringLiteral("theme_contrast_%1.png").arg(name));
      QFAIL(qPrintable(failures));
    }
  }

  static QString Failures(const WindowDriver& calc, const QImage& image) {
    QStringList failures;
    const auto caption = [&](const QString& what, const QRect& area) {
      const QColor behind = Background(image, area);
      const QColor text = MostContrasting(image, area, behind);
      if (zarn::ContrastRatio(text, behind) < 4.5) failures << what + " " + Describe(text, behind);
      return std::pair{text, behind};
    };
    // The credit line keeps its silver, which the layout fixes, and is left out.
    caption("sign",
            InWindow(calc.Find(QStringLiteral("LB_X")), calc.Find(QStringLiteral("LB_X")).rect()));
    for (const char* edit : {"Edit1", "Edit2", "Edit3"}) {
      const QWidget& field = calc.Find(QString::fromLatin1(edit));
      caption(QString::fromLatin1(edit), InWindow(field, field.rect().adjusted(3, 3, -3, -3)));
    }
    for (const char* button : {"BT_Igual", "BT_Limpar"}) {
      const QWidget& face = calc.Find(QString::fromLatin1(button));
      caption(QString::fromLatin1(button), InWindow(face, face.rect().adjusted(4, 4, -4, -4)));
    }
    for (const char* button : {"BT_Soma", "BT_Subtrai", "BT_Multiplica", "BT_Divide"}) {
      const QWidget& face = calc.Find(QString::fromLatin1(button));
      const auto [text, behind] =
          caption(QString::fromLatin1(button), InWindow(face, face.rect().adjusted(3, 3, -3, -3)));
      const bool lightFace = zarn::ContrastRatio(Qt::black, behind) >= 4.5;
      if (lightFace && std::max({text.red(), text.green(), text.blue()}) > 8)
        failures << QString::fromLatin1(button) +
                        " not black on its light face: " + Describe(text, behind);
    }

    const auto& chosen = calc.Find<QRadioButton>(QStringLiteral("RB_Dividir"));
    const QRect chosenCircle = IndicatorOf(chosen);
    for (const char* name : {"RB_Somar", "RB_Multiplicar", "RB_Dividir", "RB_Subtrair"}) {
      const auto& radio = calc.Find<QRadioButton>(QString::fromLatin1(name));
      caption(QString::fromLatin1(name), CaptionOf(radio));
      const QRect circle = IndicatorOf(radio);
      const QColor window = Background(image, InWindow(radio, radio.rect()));
      const double radius = circle.width() / 2.0;
      const double ring = BestContrast(Band(image, circle, radius - 2, radius), window);
      if (ring < 3) failures << QStringLiteral("%1 circle %2:1").arg(name).arg(ring, 0, 'f', 2);
      if (&radio == &chosen) continue;
      // The middle of the chosen circle against the middle of this one.
      const QColor unchosenMiddle = Background(image, circle.adjusted(5, 5, -5, -5));
      const double mark = BestContrast(Band(image, chosenCircle, 0, radius / 3), unchosenMiddle);
      if (mark < 3)
        failures
            << QStringLiteral("RB_Dividir chosen against %1 %2:1").arg(name).arg(mark, 0, 'f', 2);
    }
    return failures.join(QStringLiteral("; "));
  }
};

QTEST_MAIN(ThemeContrastTest)
#include "theme_contrast_test.moc"
