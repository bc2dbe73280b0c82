// What the window tells assistive technology through Qt's accessible
// interfaces: names and descriptions, roles, the reading order, the sign as
// text, the active button as the default one, and the error box as an alert.
// The AT-SPI check (scripts/accessibility-check.sh) reads the same through a
// real screen-reader bus.
#include "accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "error_display.h"
#include "errors.h"
#include "window_driver.h"

namespace {

// Ends the program when there is no interface, so callers can use the result without a null check.
QAccessibleInterface* Interface(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (face == nullptr) qFatal("no accessible interface for %s", qPrintable(object->objectName()));
  return face;
}

// Gives an empty string for a null interface or one without an object, so a point that hits no
// control can be compared with "".
QString ObjectName(const QAccessibleInterface* face) {
  return face != nullptr && face->object() != nullptr ? face->object()->objectName() : QString();
}

}  // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name.
class AccessibilityTest : public QObject {
  Q_OBJECT

private slots:
  void theWindowIsAFrameNamedByItsCaption() {
    WindowDriver calc;
    QAccessibleInterface* window = Interface(&calc.Window());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Calculadora"));
  }

  void controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The object name serves as the row's name too, so a failure tells which control it was. Names
    // and descriptions go through UTF-8 because they hold accented letters.
    const auto row = [](const char* control, QAccessible::Role role, const char* name,
                        const char* description) {
      QTest::newRow(control) << QString::fromLatin1(control) << role << QString::fromUtf8(name)
                             << QString::fromUtf8(description);
    };
    row("Edit1", QAccessible::EditableText, "Primeiro operando", "");
    row("Edit2", QAccessible::EditableText, "Segundo operando", "");
    row("Edit3", QAccessible::EditableText, "Resultado", "");
    row("LB_X", QAccessible::StaticText, "Operação", "");
    // The sign buttons keep their sign as the name, and the description says in words what they
    // do.
    row("BT_Soma", QAccessible::Button, "+", "Somar");
    row("BT_Subtrai", QAccessible::Button, "-", "Subtrair");
    row("BT_Multiplica", QAccessible::Button, "x", "Multiplicar");
    row("BT_Divide", QAccessible::Button, "/", "Dividir");
    row("BT_Igual", QAccessible::Button, "=", "Calcular a operação escolhida");
    row("BT_Limpar", QAccessible::Button, "Limpar", "Limpar os três campos");
    row("RB_Somar", QAccessible::RadioButton, "Somar", "");
    row("Label1", QAccessible::StaticText, "Belmirax Info Services", "");
  }
  void controls() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // A new window for each row keeps one control's check from depending on another's.
    WindowDriver calc;
    QAccessibleInterface* face = Interface(&calc.Find(control));
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Description), description);
  }

  // Accessible names must not leak into the visible captions: "&Limpar" keeps its shortcut mark
  // though its accessible name is "Limpar", and the sign label starts empty though it is named
  // "Operação".
  void theCaptionsStayAsTheyAre() {
    WindowDriver calc;
    QCOMPARE(calc.Find<QPushButton>("BT_Limpar").text(), QStringLiteral("&Limpar"));
    QCOMPARE(calc.Find<QPushButton>("BT_Soma").text(), QStringLiteral("+"));
    QCOMPARE(calc.Find<QLabel>("LB_X").text(), QString());
  }

  void theControlsAreReadInReadingOrder() {
    WindowDriver calc;
    QAccessibleInterface* window = Interface(&calc.Window());
    QStringList order;
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      order << ObjectName(child);
      // indexOfChild must undo child, and each child must lead back to the window, or a reader
      // moving between siblings would lose its place.
      QCOMPARE(window->indexOfChild(child), i);
      QCOMPARE(child->parent(), window);
    }
    // The sign comes between the operands and the result after the equals button, as the sum is
    // read. Each radio button comes just before the button of its operation.
    QCOMPARE(order,
             (QStringList{"Edit1", "LB_X", "Edit2", "BT_Igual", "Edit3", "RB_Somar", "BT_Soma",
                          "RB_Dividir", "BT_Divide", "RB_Multiplicar", "BT_Multiplica",
                          "RB_Subtrair", "BT_Subtrai", "BT_Limpar", "Label1"}));
    // One step past either end gives null and not some other control.
    QCOMPARE(window->child(-1), nullptr);
    QCOMPARE(window->child(window->childCount()), nullptr);
  }

  // "+" lies over the right end of "Somar": a point there finds "+", the
  // control that the mouse would hit, whatever the reading order.
  void aPointFindsTheControlOnTop_data() {
    QTest::addColumn<QPoint>("point");  // in the window's client area
    QTest::addColumn<QString>("found");
    QTest::newRow("+ over Somar") << QPoint(264, 84) << "BT_Soma";
    QTest::newRow("Somar beside +") << QPoint(200, 84) << "RB_Somar";
    QTest::newRow("first operand") << QPoint(60, 36) << "Edit1";
    QTest::newRow("no control") << QPoint(5, 5) << "";
  }
  void aPointFindsTheControlOnTop() {
    QFETCH(QPoint, point);
    QFETCH(QString, found);
    WindowDriver calc;
    // childAt takes screen coordinates, while the rows hold points relative to the window.
    const QPoint global = calc.Window().mapToGlobal(point);
    QCOMPARE(ObjectName(Interface(&calc.Window())->childAt(global.x(), global.y())), found);
  }

  void theSignIsTheLabelsText() {
    WindowDriver calc;
    QAccessibleTextInterface* sign = Interface(&calc.Find("LB_X"))->textInterface();
    QVERIFY(sign != nullptr);
    QCOMPARE(sign->characterCount(), 0);
    // Choosing the multiplication puts its sign in the label, so the text grows from 0 characters
    // to 1.
    calc.Run(QStringLiteral("click:Edit1 7 Tab 2 click:BT_Multiplica"));
    QCOMPARE(sign->characterCount(), 1);
    QCOMPARE(sign->text(0, 1), QStringLiteral("X"));
    // The name stays the same while the text changes: it says what the label is for, and the text
    // says which operation is chosen.
    QCOMPARE(Interface(&calc.Find("LB_X"))->text(QAccessible::Name), QStringLiteral("Operação"));
  }

  // The default state follows the clicks: equals has it at first, plus takes it when clicked, and
  // a click in an edit field gives it back to equals. Both buttons are checked each time, so that
  // two defaults at once would fail.
  void theActiveButtonIsTheDefaultOne() {
    WindowDriver calc;
    QAccessibleInterface* equals = Interface(&calc.Find("BT_Igual"));
    QAccessibleInterface* plus = Interface(&calc.Find("BT_Soma"));
    QVERIFY(equals->state().defaultButton);
    QVERIFY(!plus->state().defaultButton);
    calc.Run(QStringLiteral("click:BT_Soma"));
    QVERIFY(!equals->state().defaultButton);
    QVERIFY(plus->state().defaultButton);
    calc.Run(QStringLiteral("click:Edit1"));
    QVERIFY(equals->state().defaultButton);
    QVERIFY(!plus->state().defaultButton);
  }

  void theErrorBoxIsAnAlert() {
    QWidget owner;
    owner.show();
    // These starting values match no expected result, so the comparisons fail if the callback
    // never finds a box.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    // The timer is set before ShowError because the box is modal: the callback runs from the event
    // loop while the box is open. It only collects values, since a failed QCOMPARE inside it would
    // return from the lambda alone and leave the box open.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      QAccessibleInterface* face = Interface(box);
      role = face->role();
      name = face->text(QAccessible::Name);
      description = face->text(QAccessible::Description);
      // Return dismisses the box, so that ShowError comes back and the comparisons below can run.
      QTest::keyClick(box, Qt::Key_Return);
    });
    zarn::ShowError(&owner, zarn::EZeroDivide());
    QCOMPARE(role, QAccessible::AlertMessage);
    QCOMPARE(name, QStringLiteral("Zarn Calculator"));
    QCOMPARE(description, QStringLiteral("Floating point division by zero."));
  }
};

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Comes before the first test builds a window, so that every interface queried is made with
  // these in place.
  zarn::InstallAccessibleInterfaces();
  AccessibilityTest test;
  // qExec returns nonzero when a test fails, which makes the result the exit code.
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
