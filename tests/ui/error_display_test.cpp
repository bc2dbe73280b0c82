/*
 * Raises the error box through zarn::ShowError and checks what a user would meet: its text, icon,
 * place, reading order and the focus afterwards. The tests that open a box go through Show, which
 * queues a reader and then calls ShowError; the reader runs inside the box's event loop, copies
 * what it needs into a ShownBox and dismisses the box, which lets ShowError return. The assertions
 * therefore run on copies, after the box has closed. The full-stop rows open no box and call
 * MessageForDisplay directly.
 */
#include "error_display.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "application_info.h"
#include "box_message.h"
#include "errors.h"

using zarn::Exception;
using namespace std::string_view_literals;

namespace {

// What the box showed, read while it was up.
struct ShownBox {
  // Stays false, with the other members at their defaults, if no modal box was up when the reader
  // ran.
  bool shown = false;
  bool modal = false;
  QString title;
  QString text;
  QStringList buttons;
  QImage icon;
  QRect frame;
  // In screen coordinates, like the frame, so that both can be held against the monitor's area.
  QRect okButton;
  QList<qreal> cursorX;  // of each place between characters of the first line
};

// Shows the error, reads the box once it is up and dismisses it with `close`.
ShownBox Show(QWidget* owner, const Exception& error,
              const std::function<void(QWidget*)>& close = {}) {
  ShownBox seen;
  // Queued before ShowError, which blocks until the box closes: a reader started after that call
  // would find no box.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    seen.shown = true;
    seen.modal = box->isModal() && box->windowModality() == Qt::ApplicationModal;
    seen.title = box->windowTitle();
    const auto* message = box->findChild<QPlainTextEdit*>("message");
    seen.text = message->toPlainText();
    const QTextBlock first = message->document()->firstBlock();
    const QTextLine line = first.layout()->lineAt(0);
    // The last turn is the place after the final character, so a line of n characters gives n + 1
    // positions.
    for (int i = line.textStart(); i <= line.textStart() + line.textLength(); ++i) {
      seen.cursorX << line.cursorToX(i);
    }
    for (QAbstractButton* button : box->findChild<QDialogButtonBox*>()->buttons()) {
      seen.buttons << button->text();
      seen.okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    seen.icon = box->findChild<QLabel*>("icon")->pixmap().toImage();
    seen.frame = box->frameGeometry();
    if (close) {
      close(box);
    } else {
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  zarn::ShowError(owner, error);
  return seen;
}

}  // namespace

class ErrorDisplayTest : public QObject {
  Q_OBJECT

private slots:
  // The rule compares the last character's code with that of the full stop, 46: a higher one, such
  // as the slash at 47, gets a stop; an equal or lower one, such as the hyphen at 45, does not.
  void fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "Floating point overflow"
                              << "Floating point overflow.";
    QTest::newRow("already a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("a quote, below the stop") << "'abc'"
                                             << "'abc'";
    QTest::newRow("a blank, below the stop") << "end "
                                             << "end ";
    QTest::newRow("a hyphen, below the stop") << "1-"
                                              << "1-";
    QTest::newRow("a slash, above the stop") << "1/"
                                             << "1/.";
    QTest::newRow("a question mark, above it") << "Why?"
                                               << "Why?.";
    QTest::newRow("beyond ASCII") << QString::fromUtf8("ol\xC3\xA9")
                                  << QString::fromUtf8("ol\xC3\xA9.");
  }
  void fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(zarn::MessageForDisplay(message), shown);
  }

  void showsOneModalBoxWithTheErrorIcon() {
    QWidget owner;
    owner.show();
    const ShownBox box = Show(&owner, zarn::EZeroDivide());
    QVERIFY(box.shown);
    QVERIFY(box.modal);
    QCOMPARE(box.title, QString(zarn::ApplicationTitle));
    QCOMPARE(box.text, QString("Floating point division by zero."));
    QCOMPARE(box.buttons, QStringList{"OK"});
    const QStyle* style = owner.style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    QCOMPARE(box.icon, style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size).toImage());
    QVERIFY(!QApplication::activeModalWidget());
  }

  void showsMarkupAsItsCharacters_data() {
    QTest::addColumn<QString>("operand");
    QTest::newRow("bold") << "<b>x</b>";
    QTest::newRow("font") << "<font color=red>x</font>";
    // Read as rich text, this would show as a less-than sign and an ampersand, and the tags in the
    // rows above would vanish.
    QTest::newRow("entity") << "&lt;&amp;";
  }
  void showsMarkupAsItsCharacters() {
    QFETCH(QString, operand);
    QWidget owner;
    const ShownBox box = Show(&owner, zarn::EConvertError("'" + operand.toStdString() +
                                                          "' is not a valid floating point value"));
    QCOMPARE(box.text,
             "'" + zarn::IsolatedOperand(operand) + "' is not a valid floating point value.");
  }

  void aLongMessageStaysOnTheScreen_data() {
    QTest::addColumn<int>("length");
    // Both lengths are beyond the 4,096 characters that are quoted whole, so the box shows an
    // excerpt and the note on what was left out.
    QTest::newRow("5000 letters") << 5000;
    QTest::newRow("one megabyte") << (1 << 20);
  }
  void aLongMessageStaysOnTheScreen() {
    QFETCH(int, length);
    QWidget owner;
    owner.show();
    const std::string letters(static_cast<std::size_t>(length), 'a');
    const ShownBox box =
        Show(&owner, zarn::EConvertError("'" + letters + "' is not a valid floating point value"));
    QCOMPARE(box.text, zarn::BoxMessage(zarn::EConvertError(
                           "'" + letters + "' is not a valid floating point value")));
    const QRect screen = owner.screen()->availableGeometry();
    QVERIFY2(screen.contains(box.okButton), "the OK button is on the screen");
    QVERIFY(box.frame.height() <= screen.height());
  }

  // Pasted right-to-left and override marks stay inside the quotes; the
  // English text reads left to right after them.
  void directionMarksStayInsideTheQuotes() {
    QWidget owner;
    owner.show();
    const QString operand = QStringView(u"\u200F12\u200E3\u202E45\u202C"sv).toString();
    const ShownBox box = Show(&owner, zarn::EConvertError("'" + operand.toStdString() +
                                                          "' is not a valid floating point value"));
    // The opening quote is at 0, U+2068 at 1, the nine characters of the operand at 2 to 10 and
    // U+2069 at 11, so the closing quote is at 12.
    const qsizetype closing = box.text.indexOf(QStringLiteral("' is"));
    QVERIFY(closing > 0);
    // Holds only if the whole message fits on the first line; the indices below rely on it.
    QCOMPARE(box.cursorX.size(), box.text.size() + 1);
    // Entries 1 to closing: the places from just after the opening quote to just before the
    // closing one. The override runs part of the operand backwards, so they need not rise, and
    // only their smallest and largest are checked.
    const auto inside = box.cursorX.mid(1, closing);
    // The opening quote comes first, the operand between the quotes...
    QCOMPARE(*std::min_element(box.cursorX.begin(), box.cursorX.end()), box.cursorX[0]);
    QVERIFY(box.cursorX[1] > box.cursorX[0]);
    QCOMPARE(*std::min_element(inside.begin(), inside.end()), box.cursorX[1]);
    QCOMPARE(*std::max_element(inside.begin(), inside.end()), box.cursorX[closing]);
    // ...and the rest in its own order, left to right.
    for (qsizetype i = closing; i < box.text.size(); ++i) {
      QVERIFY2(box.cursorX[i] < box.cursorX[i + 1], qPrintable(QString::number(i)));
    }
  }

  // The box belongs to the application: it stands in the middle of the
  // monitor that holds the calculator, clear of the calculator's controls.
  void theBoxStandsInTheMiddleOfTheCalculatorsMonitor() {
    for (QScreen* screen : QGuiApplication::screens()) {
      QWidget owner;
      owner.setFixedSize(549, 247);
      // Away from the middle of a usual monitor: on 1920 by 1080 the owner's centre is near (468,
      // 275) and the screen's near (960, 540), so a box centred on the owner would fail.
      owner.move(screen->geometry().topLeft() + QPoint(194, 152));
      owner.show();
      QVERIFY(QTest::qWaitForWindowExposed(&owner));
      QCOMPARE(owner.screen(), screen);
      const ShownBox box = Show(&owner, zarn::EZeroDivide());
      // Placed by its client area: its frame may add half a title bar.
      const QPoint offCentre = box.frame.center() - screen->geometry().center();
      QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 16,
               qPrintable(screen->name()));
    }
  }

  void theFocusReturnsToItsControl() {
    QWidget owner;
    auto* first = new QLineEdit(&owner);
    auto* second = new QLineEdit(&owner);
    second->move(0, 30);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    // The second field, not the first in the focus chain, so that a focus handed to the window's
    // first control instead would be noticed.
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);
    // Escape is the other way out of the box; Show presses Return unless told otherwise.
    Show(&owner, zarn::EOverflow(), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QTRY_COMPARE(QApplication::focusWidget(), second);
    QVERIFY(first->text().isEmpty());
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "error_display_test.moc"
