// Qt's own texts in the user's language, as start-up loads them: run with
// LC_ALL=pt_BR.UTF-8, the edit fields' context menu is Qt's Portuguese,
// while the calculator's own captions and messages stay as they are.
#include "qt_translation.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "application.h"
#include "error_display.h"
#include "errors.h"
#include "window_driver.h"

class QtTranslationTest : public QObject {
  Q_OBJECT

private slots:
  void theContextMenuIsQtsPortuguese() {
    WindowDriver calc;
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
      const std::unique_ptr<QMenu> menu(calc.Find<QLineEdit>(name).createStandardContextMenu());
      const QString first = menu->actions().value(0)->text();
      QVERIFY2(first.startsWith(QStringLiteral("&Desfazer")), qPrintable(name + (": " + first)));
    }
  }

  void theCalculatorsOwnTextsStay() {
    WindowDriver calc;
    QCOMPARE(calc.Window().windowTitle(), QStringLiteral("Calculadora"));
    QCOMPARE(calc.Find<QPushButton>("BT_Limpar").text(), QStringLiteral("&Limpar"));
    QString message;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      message =
          box->windowTitle() + ": " + box->findChild<QPlainTextEdit*>("message")->toPlainText();
      QTest::keyClick(box, Qt::Key_Return);
    });
    zarn::ShowError(&calc.Window(), zarn::EZeroDivide());
    QCOMPARE(message, QStringLiteral("Zarn Calculator: Floating point division by zero."));
  }

  // Qt has no Esperanto: nothing is loaded and nothing is said.
  void aMissingTranslationIsSilent() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const qsizetype loaded = qApp->findChildren<QTranslator*>().size();
    QLocale::setDefault(QLocale(QLocale::Esperanto));
    zarn::LoadQtTranslation(*qApp);
    QLocale::setDefault(QLocale::system());
    QCOMPARE(qApp->findChildren<QTranslator*>().size(), loaded);
  }
};

int main(int argc, char* argv[]) {
  zarn::TApplication application(argc, argv);
  QtTranslationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_translation_test.moc"
