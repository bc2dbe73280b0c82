// The window as it first shows: its size and place, its controls with their
// places, captions and fonts, and every caption inside its control.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <limits>

#include "fpu.h"
#include "window_driver.h"

namespace {

// Where the style draws a button's caption.
QRect CaptionArea(const QAbstractButton& button) {
  QStyleOptionButton option;
  // initFrom knows only what any widget has, such as its rectangle, font metrics and state, so the
  // caption is added by hand.
  option.initFrom(&button);
  option.text = button.text();
  const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
  // Radio buttons and push buttons lay out their contents differently. The area returned is in the
  // button's own coordinates.
  return button.style()->subElementRect(
      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, &button);
}

}  // namespace

// Places and font sizes are compared with fixed numbers, while text extents are measured at run
// time, since they depend on the fonts in use. Each slot makes its own window, so a script run in
// labels() does not show in the others.
class LayoutTest : public QObject {
  Q_OBJECT

private slots:
  void window() {
    WindowDriver calc;
    const QWidget& window = calc.Window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Calculadora"));
    QCOMPARE(window.size(), QSize(549, 247));
    QCOMPARE(window.minimumSize(), window.maximumSize());  // not resizable by dragging
    QCOMPARE(window.pos(), QPoint(194, 152));              // the frame's outer corner
  }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    const auto row = [](const char* name, const char* className, QRect geometry,
                        const char* caption, int pixelSize, bool bold = false) {
      QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(className) << geometry
                          << QString::fromUtf8(caption) << pixelSize << bold;
    };
    // className() of a meta-object returns the name with its namespace, so the fields and radio
    // buttons have to be spelled this way.
    const char* const edit = "zarn::TEdit";
    const char* const button = "QPushButton";
    const char* const radio = "zarn::TRadioButton";
    // name, class, left top width height, caption, font pixel size, bold
    row("Edit2", edit, {175, 26, 121, 21}, "", 11);
    row("Edit3", edit, {406, 26, 135, 21}, "", 11);
    row("BT_Igual", button, {318, 23, 75, 27}, "=", 19);
    row("Edit1", edit, {10, 26, 121, 21}, "", 11);
    row("BT_Limpar", button, {235, 126, 75, 25}, "&Limpar", 16);
    row("RB_Somar", radio, {160, 75, 113, 17}, "Somar", 11);
    row("RB_Multiplicar", radio, {160, 93, 113, 17}, "Multiplicar", 11);
    row("RB_Dividir", radio, {274, 75, 113, 17}, "Dividir", 11);
    row("RB_Subtrair", radio, {274, 93, 113, 17}, "Subtrair", 11);
    // Overlaps the end of RB_Somar: that one runs from 160 to 273, and this one from 256 to 273.
    // The caption "Somar" therefore has to end before 256, which controls() checks.
    row("BT_Soma", button, {256, 76, 17, 17}, "+", 13, true);
    row("BT_Subtrai", button, {372, 94, 17, 17}, "-", 13, true);
    row("BT_Multiplica", button, {256, 94, 17, 17}, "x", 13, true);
    row("BT_Divide", button, {372, 76, 17, 17}, "/", 13, true);
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    WindowDriver calc;
    const QWidget& control = calc.Find(name);
    QTEST(QString::fromLatin1(control.metaObject()->className()), "className");
    QTEST(control.geometry(), "geometry");
    QTEST(control.font().pixelSize(), "pixelSize");
    QTEST(control.font().bold(), "bold");
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
      QCOMPARE(button->text(), caption);
      // The letters fit the style's caption area, and no control on top of
      // this one (a small button over a radio button's end) hides them.
      const QString text = QString(caption).remove(u'&');
      const QFontMetrics metrics(button->font());
      const QRect area = CaptionArea(*button);
      // tightBoundingRect covers the inked pixels only, without the font's spare space, so the
      // check asks just whether the letters fit.
      const QRect ink = metrics.tightBoundingRect(text);
      QVERIFY(ink.width() <= area.width() && ink.height() <= area.height());
      // Moved from the button's coordinates to the window's, in which the siblings' geometry is
      // given.
      const QRect drawn = metrics.boundingRect(area, Qt::AlignLeft | Qt::AlignVCenter, text)
                              .translated(control.pos());
      const QObjectList& siblings = calc.Window().children();
      // children() runs from the lowest to the topmost control, so those after this one lie above
      // it. Starting one further keeps the control from being compared with itself; for the last
      // one, BT_Divide, the loop does nothing.
      for (qsizetype i = siblings.indexOf(&control) + 1; i < siblings.size(); ++i) {
        if (const auto* above = qobject_cast<const QWidget*>(siblings[i])) {
          QVERIFY2(!above->geometry().intersects(drawn), qPrintable(above->objectName()));
        }
      }
    } else {
      // The rows that are not buttons are edit fields; the class name check above has already
      // returned if the class was another.
      const auto& edit = static_cast<const QLineEdit&>(control);
      QCOMPARE(edit.text(), caption);
      // Qt's default limit is 32767 characters, which would cut a larger text.
      QCOMPARE(edit.maxLength(), std::numeric_limits<int>::max());
      QVERIFY(QFontMetrics(edit.font()).height() <= edit.contentsRect().height());
    }
  }

  // Both labels are as large as their caption (an empty one as a blank),
  // keep their top-left corner, and lie inside the window.
  void labels_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixelSize");
    // The row's name is separate from the control's, as LB_X has three rows.
    const auto row = [](const char* rowName, const char* script, const char* name, QPoint topLeft,
                        const char* caption, int pixelSize) {
      QTest::newRow(rowName) << QString::fromUtf8(script) << QString::fromUtf8(name) << topLeft
                             << QString::fromUtf8(caption) << pixelSize;
    };
    row("LB_X at start", "", "LB_X", {149, 24}, "", 19);
    row("LB_X with X", "click:RB_Multiplicar", "LB_X", {149, 24}, "X", 19);
    row("LB_X with -", "click:RB_Subtrair", "LB_X", {149, 24}, "-", 19);
    row("Label1", "", "Label1", {10, 200}, "Belmirax Info Services", 30);
  }
  void labels() {
    QFETCH(QString, script);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    WindowDriver calc;
    calc.Run(script);
    const auto& label = calc.Find<QLabel>(name);
    QCOMPARE(label.text(), caption);
    QTEST(label.font().pixelSize(), "pixelSize");
    QTEST(label.pos(), "topLeft");
    const QFontMetrics metrics(label.font());
    // The width is the caption's advance and the height one line. Without the blank, the empty
    // LB_X would be expected to have width 0.
    QCOMPARE(label.size(),
             QSize(metrics.horizontalAdvance(caption.isEmpty() ? QStringLiteral(" ") : caption),
                   metrics.height()));
    QVERIFY(calc.Window().rect().contains(label.geometry()));
  }

  // Created lowest first: the labels beneath every control, the small
  // buttons above the radio buttons that they overlap.
  void stackingOrder() {
    WindowDriver calc;
    QStringList names;
    for (const QObject* child : calc.Window().children()) {
      // children() may also hold objects that are not widgets and have no place in the stacking.
      if (child->isWidgetType()) names.append(child->objectName());
    }
    QCOMPARE(names,
             (QStringList{"LB_X", "Label1", "Edit2", "Edit3", "BT_Igual", "Edit1", "BT_Limpar",
                          "RB_Somar", "RB_Multiplicar", "RB_Dividir", "RB_Subtrair", "BT_Soma",
                          "BT_Subtrai", "BT_Multiplica", "BT_Divide"}));
  }

  void creationKeepsTheControlWord() {
    // Reset first, so that the reading below tells what building the window did and not what
    // earlier tests left in the floating-point unit.
    zarn::ResetFloatingPoint();
    // Built without the driver, so that only the construction itself comes between the reset and
    // the reading.
    const zarn::TFRM_Calculadora window;
    QCOMPARE(zarn::ReadControlWord(), zarn::CalcControlWord);
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
