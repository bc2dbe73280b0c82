// Each control's click runs its command over the window's TCalcState, and
// the window shows what the command wrote.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "script_table.h"
#include "window_driver.h"

class BindingTest : public QObject {
  Q_OBJECT

private slots:
  void commands_data() {
    AddScriptColumns();
    const QString sevenTwo = QStringLiteral("click:Edit1 7 Tab 2 ");
    AddScriptRow("= with Somar", "click:RB_Somar " + sevenTwo + "Return", "Edit2", "7|+|2|9");
    AddScriptRow("= with Subtrair", "click:RB_Subtrair " + sevenTwo + "Return", "Edit2", "7|-|2|5");
    AddScriptRow("= with Multiplicar", "click:RB_Multiplicar " + sevenTwo + "Return", "Edit2",
                 "7|X|2|14");
    AddScriptRow("= with Dividir", "click:RB_Dividir " + sevenTwo + "Return", "Edit2", "7|/|2|3.5");
    AddScriptRow("+ over the end of Somar takes the click", sevenTwo + "click:BT_Soma", "BT_Soma",
                 "7|+|2|9");
    AddScriptRow("- whatever is chosen", "click:RB_Somar " + sevenTwo + "click:BT_Subtrai",
                 "BT_Subtrai", "7|-|2|5");
    AddScriptRow("x whatever is chosen", "click:RB_Somar " + sevenTwo + "click:BT_Multiplica",
                 "BT_Multiplica", "7|X|2|14");
    AddScriptRow("/ whatever is chosen", "click:RB_Somar " + sevenTwo + "click:BT_Divide",
                 "BT_Divide", "7|/|2|3.5");
    AddScriptRow("a choice writes its sign and keeps the result",
                 sevenTwo + "click:BT_Soma click:RB_Dividir", "RB_Dividir", "7|/|2|9");
    AddScriptRow("Limpar empties the fields, keeps the sign, focuses Edit1",
                 sevenTwo + "click:BT_Soma click:BT_Limpar", "Edit1", "|+||");
    AddScriptRow("a result beyond the double range shows in full",
                 "click:Edit1 type:1E308 Tab type:10 click:BT_Multiplica", "BT_Multiplica",
                 "1E308|X|10|1E309");
    AddScriptRow("division by zero: sign written, old result kept",
                 sevenTwo + "click:BT_Soma click:Edit2 Backspace 0 click:BT_Divide", "BT_Divide",
                 "7|/|0|9", "Floating point division by zero");
    AddScriptRow("not a number", "click:Edit1 type:abc click:BT_Soma", "BT_Soma", "abc|+||",
                 "'abc' is not a valid floating point value");
    AddScriptRow("both not numbers: Edit1 is named",
                 "click:Edit1 type:abc Tab type:def click:BT_Soma", "BT_Soma", "abc|+|def|",
                 "'abc' is not a valid floating point value");
    AddScriptRow("too large for a double", "click:Edit1 type:1E400 Tab 1 click:BT_Soma", "BT_Soma",
                 "1E400|+|1|", "Floating point overflow");
    AddScriptRow("a message quotes the operand as typed", "click:Edit1 type:7€ç click:BT_Soma",
                 "BT_Soma", "7€ç|+||", "'7€ç' is not a valid floating point value");
    AddScriptRow("after an error the next calculation works",
                 sevenTwo +
                     "click:Edit2 Backspace 0 click:BT_Divide click:Edit2 Backspace 4"
                     " click:BT_Divide",
                 "BT_Divide", "7|/|4|1.75", "Floating point division by zero");
  }
  void commands() { CheckScriptRow(); }

  // The error display runs after the window shows what the failing command
  // wrote: the sign "/" and the old result.
  void errorsAreShownAfterTheState() {
    WindowDriver calc;
    calc.Run(
        QStringLiteral("click:Edit1 7 Tab 2 click:BT_Soma click:Edit2 Backspace 0"
                       " click:BT_Divide"));
    QCOMPARE(calc.StatesWhenRaised(), QStringList{QStringLiteral("7|/|0|9")});
  }

  // A text that the command did not change is not written again, so the
  // caret and the selection of an operand field stay as they were.
  void unchangedTextsKeepTheirSelection() {
    WindowDriver calc;
    calc.Run(QStringLiteral("click:RB_Somar click:Edit1 type:17 Tab type:123 Shift+Left Return"));
    QCOMPARE(calc.State(), QStringLiteral("17|+|123|140"));
    const auto& edit2 = calc.Find<QLineEdit>(QStringLiteral("Edit2"));
    QCOMPARE(edit2.selectedText(), QStringLiteral("3"));
    QCOMPARE(edit2.cursorPosition(), 2);
  }

  // The command reads an operand as QString::toUtf8 gives it, in whatever
  // pieces the window encodes it, and a huge operand that it left as it
  // was keeps its selection.
  void operandsReachTheCommandAsUtf8_data() {
    QTest::addColumn<QString>("operand");
    const QString emoji = QString::fromUtf8("\U0001F600");
    QTest::newRow("an emoji across 4,096 characters") << QString(4095, u'1') + emoji + u'x';
    QTest::newRow("emoji all along") << emoji.repeated(5000);
    QTest::newRow("a lone surrogate") << QString(4096, u'1') + QChar(0xD800) + u'x';
    QTest::newRow("70,000 digits and a letter") << QString(70000, u'7') + u'x';
  }
  void operandsReachTheCommandAsUtf8() {
    QFETCH(QString, operand);
    WindowDriver calc;
    auto& edit1 = calc.Find<QLineEdit>(QStringLiteral("Edit1"));
    calc.Run(QStringLiteral("click:RB_Somar click:Edit1"));
    edit1.setText(operand);
    edit1.setSelection(1, 3);
    calc.Run(QStringLiteral("Return"));
    QCOMPARE(calc.Raised(),
             "'" + QString::fromUtf8(operand.toUtf8()) + "' is not a valid floating point value");
    if (operand.isValidUtf16()) {
      QCOMPARE(edit1.text(), operand);
      QCOMPARE(edit1.selectionStart(), 1);
      QCOMPARE(edit1.selectionLength(), 3);
    }
  }

  // Beyond Qt's default limit of 32767 characters the whole text still
  // reaches the command.
  void operandsHaveNoLengthLimit() {
    const QString longSeven = QString(39999, u'0') + u'7';
    QApplication::clipboard()->setText(longSeven);
    WindowDriver calc;
    calc.Run(QStringLiteral("click:RB_Somar click:Edit1 Ctrl+V Tab 2 Return"));
    QCOMPARE(calc.Find<QLineEdit>(QStringLiteral("Edit1")).text(), longSeven);
    QCOMPARE(calc.Find<QLineEdit>(QStringLiteral("Edit3")).text(), QStringLiteral("9"));
  }
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
