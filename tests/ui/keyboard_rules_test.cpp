// The window's keyboard and focus rules, driven through the real window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "script_table.h"
#include "window_driver.h"

namespace {

const QString kZeroDivide = QStringLiteral("Floating point division by zero");

QString NotANumber(const QString& text) {
  return u'\'' + text + QStringLiteral("' is not a valid floating point value");
}

// From the end of `setup`, each press of `key` moves the focus to the next
// entry of `walk`, written "control:sign".
void AddWalkRow(const char* name, const QString& setup, const QString& key,
                const QStringList& walk) {
  QTest::newRow(name) << setup << key << walk;
}

}  // namespace

// Four of the tables hold scripts: a row has a name, the steps, the control focused at the end,
// the state, and any messages raised, joined by '|'. The state reads Edit1, sign, Edit2, Edit3, so
// "7|+|2|9" is 7 + 2 = 9. The other tables have columns and checks of their own.
class KeyboardRulesTest : public QObject {
  Q_OBJECT

private slots:
  // Return clicks the push button that has the focus; from a field or a radio button it clicks =
  // instead. The rows tell which button ran by its sign and result, since = uses the chosen radio
  // button and the small buttons use their own sign.
  void enterClicksTheActiveButton_data() {
    AddScriptColumns();
    AddScriptRow("at start: = with nothing chosen", "Return", "Edit1", "|||");
    AddScriptRow("in Edit2: = with Dividir", "click:RB_Dividir click:Edit1 7 Tab 2 Return", "Edit2",
                 "7|/|2|3.5");
    AddScriptRow("on a radio button: =", "click:Edit1 7 Tab 2 click:RB_Somar Return", "RB_Somar",
                 "7|+|2|9");
    AddScriptRow("keypad Enter: =", "click:RB_Somar click:Edit1 7 Tab 2 Enter", "Edit2", "7|+|2|9");
    // Each run of 7 / 0 raises once, so two messages prove that both the click and Return ran.
    AddScriptRow("after clicking =: = again",
                 "click:RB_Dividir click:Edit1 7 Tab 0 click:BT_Igual Return", "BT_Igual", "7|/|0|",
                 kZeroDivide + u'|' + kZeroDivide);
    // Somar is chosen, so a run of = would show + as the sign; the X shows that Return clicked x a
    // second time.
    AddScriptRow("after clicking x: x again, not =",
                 "click:RB_Somar click:Edit1 a click:BT_Multiplica Return", "BT_Multiplica",
                 "a|X||", NotANumber("a") + u'|' + NotANumber("a"));
    // Clicking x gives 14 with the sign X. Two Tabs pass / and reach Edit1, where Return is =
    // again: Somar is chosen, so 9 replaces 14.
    AddScriptRow("Tab from x into Edit1: = again",
                 "click:RB_Somar click:Edit1 7 Tab 2 click:BT_Multiplica Tab Tab Return", "Edit1",
                 "7|+|2|9");
    // The first Return clears and moves the focus to Edit1. The second is then =, which raises for
    // the empty operand; the + remains because clearing leaves the choice alone.
    AddScriptRow("on Limpar: clears, then = from Edit1",
                 "click:RB_Somar click:Edit1 7 Tab 2 Tab Tab Return Return", "Edit1", "|+||",
                 NotANumber(""));
    // Both operands and + are in place, so a click on = would show 9; the empty result proves that
    // none came.
    AddScriptRow("Shift+Enter: nothing", "click:RB_Somar click:Edit1 7 Tab 2 Shift+Return", "Edit2",
                 "7|+|2|");
    AddScriptRow("Ctrl+Enter: nothing", "click:RB_Somar click:Edit1 7 Tab 2 Ctrl+Return", "Edit2",
                 "7|+|2|");
    AddScriptRow("Alt+Enter: nothing", "click:RB_Somar click:Edit1 7 Tab 2 Alt+Return", "Edit2",
                 "7|+|2|");
    AddScriptRow("Shift+Enter on Limpar: nothing", "click:Edit1 7 Tab 2 Tab Tab Shift+Return",
                 "BT_Limpar", "7||2|");
    AddScriptRow("Esc: nothing", "click:RB_Somar click:Edit1 7 Tab 2 Esc Tab Esc", "BT_Igual",
                 "7|+|2|");
  }
  void enterClicksTheActiveButton() { CheckScriptRow(); }

  // A bare L acts only where it is not input: on push buttons and radio buttons it clears, in
  // fields it is typed. Alt+L clears from fields too. Clearing empties the three fields, keeps the
  // sign and puts the focus in Edit1.
  void limparAccelerator_data() {
    AddScriptColumns();
    AddScriptRow("L in Edit2 is typed", "click:Edit1 7 Tab 2 L", "Edit2", "7||2L|");
    AddScriptRow("l in Edit1 is typed", "click:Edit1 7 l", "Edit1", "7l|||");
    AddScriptRow("L on + clears", "click:Edit1 7 Tab 2 click:BT_Soma L", "Edit1", "|+||");
    AddScriptRow("l on = clears", "click:Edit1 7 Tab 2 Tab l", "Edit1", "|||");
    AddScriptRow("L on a radio button clears", "click:Edit1 7 Tab 2 click:RB_Dividir L", "Edit1",
                 "|/||");
    AddScriptRow("Alt+L in Edit2 clears", "click:Edit1 7 Tab 2 Alt+L", "Edit1", "|||");
    AddScriptRow("Alt+Shift+L in Edit1 clears", "click:Edit1 7 Tab 2 Shift+Tab Alt+Shift+L",
                 "Edit1", "|||");
    AddScriptRow("Alt+L in Edit3 clears", "click:Edit1 7 Tab 2 click:BT_Soma click:Edit3 Alt+L",
                 "Edit1", "|+||");
    AddScriptRow("Ctrl+L on = does nothing", "click:Edit1 7 Tab 2 Tab Ctrl+L", "BT_Igual", "7||2|");
  }
  void limparAccelerator() { CheckScriptRow(); }

  // The choice and the sign shown can differ: a small button changes the sign but not the chosen
  // radio button.
  void radioButtons_data() {
    AddScriptColumns();
    AddScriptRow("a click chooses", "click:RB_Somar", "RB_Somar", "|+||");
    // Somar stays chosen through the click on x, so the second click on it changes nothing: the
    // sign stays X and the result 14.
    AddScriptRow("a click on the chosen one runs nothing",
                 "click:Edit1 7 Tab 2 click:RB_Somar click:BT_Multiplica click:RB_Somar",
                 "RB_Somar", "7|X|2|14");
    AddScriptRow(
        "= follows the chosen one, not the last sign",
        "click:Edit1 7 Tab 2 click:RB_Somar click:BT_Multiplica click:RB_Somar click:BT_Igual",
        "BT_Igual", "7|+|2|9");
    AddScriptRow("a press gives the focus without choosing", "press:RB_Dividir", "RB_Dividir",
                 "|||");
    AddScriptRow("the release over it chooses", "press:RB_Dividir release:RB_Dividir", "RB_Dividir",
                 "|/||");
    // Press and release are separate steps because only a release over the button chooses, while
    // the press alone already moves the focus.
    AddScriptRow("a release elsewhere does not choose", "press:RB_Dividir release:Edit1",
                 "RB_Dividir", "|||");
    AddScriptRow("Space chooses the focused one", "press:RB_Dividir release:Edit1 Space",
                 "RB_Dividir", "|/||");
    AddScriptRow("Space on the chosen one runs nothing",
                 "click:Edit1 7 Tab 2 click:RB_Somar click:BT_Multiplica click:RB_Somar Space",
                 "RB_Somar", "7|X|2|14");
    // With nothing chosen, four Tabs go to Edit2, =, Limpar and +, passing over the radio buttons.
    // Left from + then reaches Subtrair and chooses it.
    AddScriptRow("an arrow key chooses", "Tab Tab Tab Tab Left", "RB_Subtrair", "|-||");
  }
  void radioButtons() { CheckScriptRow(); }

  void editFields_data() {
    AddScriptColumns();
    AddScriptRow("Enter is no input", "click:Edit2 type:12 Return", "Edit2", "||12|");
    AddScriptRow("typing replaces the text that Tab selected",
                 "click:Edit2 type:123 click:Edit1 Tab 4", "Edit2", "||4|");
    AddScriptRow("typing after a click inserts at the caret",
                 "click:Edit2 type:123 click:Edit1 click:Edit2 4", "Edit2", "||1234|");
    // From the end of "123" the caret goes before the 3, so the 9 gives "1293".
    AddScriptRow("Up moves the caret left", "click:Edit2 type:123 Up 9", "Edit2", "||1293|");
    AddScriptRow("Down moves the caret right", "click:Edit2 type:123 Home Down 9", "Edit2",
                 "||1923|");
    AddScriptRow("Shift+Up selects leftwards", "click:Edit2 type:123 Shift+Up Shift+Up 9", "Edit2",
                 "||19|");
    AddScriptRow("Right on Limpar reaches Edit3, which takes text", "Tab Tab Tab Right 5", "Edit3",
                 "|||5");
    AddScriptRow("the next calculation overwrites Edit3",
                 "Tab Tab Tab Right 5 click:Edit1 7 Tab 2 click:BT_Soma", "BT_Soma", "7|+|2|9");
  }
  void editFields() { CheckScriptRow(); }

  // The columns are the steps before the walk, the key pressed, and the stops, for instance
  // "RB_Dividir:/" for the focus on Dividir with / in LB_X. A repeated last stop shows that the
  // key no longer moves the focus.
  void focusWalks_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("walk");
    AddWalkRow("Tab at start: no Edit3, no radio button", "", "Tab",
               {"Edit2:", "BT_Igual:", "BT_Limpar:", "BT_Soma:", "BT_Subtrai:", "BT_Multiplica:",
                "BT_Divide:", "Edit1:", "Edit2:"});
    AddWalkRow("Shift+Tab at start", "", "Shift+Tab",
               {"BT_Divide:", "BT_Multiplica:", "BT_Subtrai:", "BT_Soma:", "BT_Limpar:",
                "BT_Igual:", "Edit2:", "Edit1:"});
    // The chosen radio button is the only one that Tab stops on, between Limpar and +; the other
    // three are passed over.
    AddWalkRow("Tab after choosing Dividir stops on it", "click:RB_Dividir click:Edit1", "Tab",
               {"Edit2:/", "BT_Igual:/", "BT_Limpar:/", "RB_Dividir:/", "BT_Soma:/", "BT_Subtrai:/",
                "BT_Multiplica:/", "BT_Divide:/", "Edit1:/"});
    AddWalkRow("Shift+Tab after choosing Subtrair stops on it", "click:RB_Subtrair Tab",
               "Shift+Tab",
               {"RB_Subtrair:-", "BT_Limpar:-", "BT_Igual:-", "Edit2:-", "Edit1:-", "BT_Divide:-"});
    AddWalkRow("the tab stop follows a new choice", "click:RB_Dividir click:RB_Somar click:Edit2",
               "Tab", {"BT_Igual:+", "BT_Limpar:+", "RB_Somar:+", "BT_Soma:+"});
    AddWalkRow("Ctrl+Tab stays", "", "Ctrl+Tab", {"Edit1:", "Edit1:"});
    AddWalkRow("Alt+Tab stays", "click:BT_Igual", "Alt+Tab", {"BT_Igual:"});
    // Among the radio buttons the arrow chooses as it moves, so the sign changes at each stop.
    // Past Subtrair it only moves, and the - stays. The walk ends in Edit1, where Down moves the
    // caret instead.
    AddWalkRow("Down from Somar walks the operations, then passes +", "click:RB_Somar", "Down",
               {"RB_Multiplicar:X", "RB_Dividir:/", "RB_Subtrair:-", "BT_Soma:-", "BT_Subtrai:-",
                "BT_Multiplica:-", "BT_Divide:-", "Edit1:-", "Edit1:-"});
    AddWalkRow("Right does the same", "click:RB_Multiplicar", "Right",
               {"RB_Dividir:/", "RB_Subtrair:-"});
    AddWalkRow("Up from Subtrair walks back to Edit3 and stays there", "click:RB_Subtrair", "Up",
               {"RB_Dividir:/", "RB_Multiplicar:X", "RB_Somar:+", "Edit3:+", "Edit3:+"});
    AddWalkRow("Left from = reaches Edit2 and stays there", "click:BT_Igual", "Left",
               {"Edit2:", "Edit2:"});
    AddWalkRow("Left from Limpar", "Tab Tab Tab", "Left", {"BT_Igual:", "Edit2:"});
    AddWalkRow("Right from / wraps to Edit1", "Shift+Tab", "Right", {"Edit1:", "Edit1:"});
    AddWalkRow("Shift+Down still moves", "click:RB_Somar", "Shift+Down", {"RB_Multiplicar:X"});
    AddWalkRow("Alt+Down stays", "click:RB_Somar", "Alt+Down", {"RB_Somar:+", "RB_Somar:+"});
    AddWalkRow("Alt+Left on a push button stays", "click:BT_Igual", "Alt+Left", {"BT_Igual:"});
  }
  void focusWalks() {
    QFETCH(QString, setup);
    QFETCH(QString, key);
    QFETCH(QStringList, walk);
    // One window serves the whole walk: the setup runs once, and each press starts from the stop
    // before.
    WindowDriver calc;
    calc.Run(setup);
    for (const QString& expected : walk) {
      calc.Run(key);
      QCOMPARE(calc.FocusName() + u':' + calc.Find<QLabel>(QStringLiteral("LB_X")).text(),
               expected);
    }
    // No push button was clicked on the way (with empty operands it would raise).
    QCOMPARE(calc.Raised(), QString());
  }

  // The active push button is the only one drawn as the default.
  void activeButtonIsTheDefault_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("active");
    const auto row = [](const char* name, const char* script, const char* active) {
      QTest::newRow(name) << QString::fromUtf8(script) << QString::fromUtf8(active);
    };
    row("at start", "", "BT_Igual");
    row("clicked +", "click:BT_Soma", "BT_Soma");
    row("Tab to Limpar", "Tab Tab Tab", "BT_Limpar");
    row("Tab from / into Edit1", "click:BT_Divide Tab", "BT_Igual");
    row("on a radio button", "click:BT_Soma click:RB_Somar", "BT_Igual");
    row("in Edit3", "click:BT_Soma click:Edit3", "BT_Igual");
    row("Right onto x", "click:BT_Subtrai Right", "BT_Multiplica");
  }
  void activeButtonIsTheDefault() {
    QFETCH(QString, script);
    QFETCH(QString, active);
    WindowDriver calc;
    calc.Run(script);
    // Compares both ways on each push button: the active one must be the default and the others
    // must not be, so two defaults at once fail as well.
    for (QPushButton* button : calc.Window().findChildren<QPushButton*>()) {
      QCOMPARE(button->isDefault(), button->objectName() == active);
    }
  }

  // After `script`, the focused edit field has `selected` selected.
  void autoSelect_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    const auto row = [](const char* name, const char* script, const char* focus,
                        const char* selected) {
      QTest::newRow(name) << QString::fromUtf8(script) << QString::fromUtf8(focus)
                          << QString::fromUtf8(selected);
    };
    row("Tab selects all", "click:Edit2 type:123 click:Edit1 Tab", "Edit2", "123");
    row("Shift+Tab selects all", "click:Edit1 type:456 click:Edit2 Shift+Tab", "Edit1", "456");
    // The sum 9 is put in Edit3 first. Shift+Tab from + lands on Limpar, and Right goes from there
    // to Edit3.
    row("an arrow key selects all", "click:Edit1 7 Tab 2 click:BT_Soma Shift+Tab Right", "Edit3",
        "9");
    row("a mouse click selects nothing", "click:Edit2 type:123 click:Edit1 click:Edit2", "Edit2",
        "");
    // Tab has just selected "123"; the click in the already focused field takes that selection
    // away.
    row("a click after Tab selects nothing", "click:Edit2 type:123 click:Edit1 Tab click:Edit2",
        "Edit2", "");
  }
  void autoSelect() {
    QFETCH(QString, script);
    WindowDriver calc;
    calc.Run(script);
    // QTEST reads the expected value from the column by its name, so neither column is fetched
    // above. The focus is checked first because the next line looks up a line edit by that name.
    QTEST(calc.FocusName(), "focus");
    QTEST(calc.Find<QLineEdit>(calc.FocusName()).selectedText(), "selected");
  }

  void startsInEdit1WithNothingChosen() {
    WindowDriver calc;
    QCOMPARE(calc.FocusName(), QStringLiteral("Edit1"));
    QCOMPARE(calc.State(), QStringLiteral("|||"));
    for (const QRadioButton* radio : calc.Window().findChildren<QRadioButton*>()) {
      QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
    }
  }

  // Another window takes the activation; coming back finds the focus and the
  // selection where they were.
  void activationRestoresFocusAndSelection() {
    WindowDriver calc;
    // Tab selects "123" and Shift+Left shortens that to "12". A partial selection tells a restored
    // one from a new selection of the whole text, which would be "123".
    calc.Run(QStringLiteral("click:Edit2 type:123 click:Edit1 Tab Shift+Left"));
    const auto& edit2 = calc.Find<QLineEdit>(QStringLiteral("Edit2"));
    QCOMPARE(edit2.selectedText(), QStringLiteral("12"));

    QWidget other;
    other.show();
    other.activateWindow();
    // Activation arrives asynchronously from the window system; without the wait, the window could
    // be activated again before it had lost the activation.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    calc.Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&calc.Window()));

    QCOMPARE(calc.FocusName(), QStringLiteral("Edit2"));
    QCOMPARE(edit2.selectedText(), QStringLiteral("12"));
  }
};

QTEST_MAIN(KeyboardRulesTest)
#include "keyboard_rules_test.moc"
