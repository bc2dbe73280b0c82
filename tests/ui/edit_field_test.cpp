// A field with a huge text looks and answers as a field that holds only the
// characters around its caret: the same pixels, the same character under
// the mouse, while it still holds, edits and computes the whole text.
#include "edit_field.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "window_driver.h"

namespace {

// Digits and letters in a pattern that does not repeat within a view, so
// that a scroll off by a character shows.
QString Pattern(qsizetype length, int seed) {
  QString text;
  text.reserve(length);
  for (qsizetype i = 0; i < length; ++i) {
    text += QChar(u"0123456789abcdefghijklmnopqrstuvwxyz"[(i * 7 + i / 11 + seed) % 36]);
  }
  return text;
}

constexpr qsizetype Length = zarn::HugeText + 40000;
// The part of the text that a huge field lays out on each side of its
// caret; a field holding just that part draws its glyphs at the same
// fractions of a pixel.
constexpr qsizetype Part = zarn::SliceReach;

// Two fields, one above the other, as the window's: one for the huge text,
// one for the part of it that can be seen.
class TwoFields {
public:
  TwoFields() {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(huge);
    layout->addWidget(part);
    for (zarn::TEdit* edit : {huge, part}) {
      edit->setFixedWidth(121);
      edit->setMaxLength(std::numeric_limits<int>::max());
    }
    window_.show();
    window_.activateWindow();
    if (!QTest::qWaitForWindowActive(&window_)) qFatal("the fields' window did not activate");
  }

  // The field as it is drawn, with the focus in it or not.
  static QImage Drawn(zarn::TEdit& edit, bool focused) {
    if (focused) {
      edit.setFocus();
    } else {
      edit.window()->setFocus();
    }
    return edit.grab().toImage();
  }

  zarn::TEdit* huge = new zarn::TEdit;
  zarn::TEdit* part = new zarn::TEdit;

private:
  QWidget window_;
};

}  // namespace

class EditFieldTest : public QObject {
  Q_OBJECT

private slots:
  // A steady caret: what a grab shows does not depend on when it is taken.
  void initTestCase() { QApplication::setCursorFlashTime(0); }

  // Each row puts the caret somewhere, selecting from `selected` up to it
  // if that is not -1, and says where the part of the huge text that the
  // other field holds begins; both fields had the caret at the end first,
  // so that each scrolls from there.
  void showsTheCharactersAroundTheCaret_data() {
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<qsizetype>("selected");
    QTest::addColumn<qsizetype>("partStart");
    QTest::addColumn<bool>("focused");
    const qsizetype none = -1;
    const qsizetype middle = Length / 2;
    QTest::newRow("at the end") << Length << none << Length - Part << true;
    QTest::newRow("at the end, no focus") << Length << none << Length - Part << false;
    QTest::newRow("at the start") << qsizetype(0) << none << qsizetype(0) << true;
    QTest::newRow("moved back to the middle") << middle << none << middle - Part << true;
    QTest::newRow("all selected") << Length << qsizetype(0) << Length - Part << true;
    QTest::newRow("the last 5 selected") << Length << Length - 5 << Length - Part << true;
    QTest::newRow("5 in the middle selected") << middle << middle - 5 << middle - Part << true;
  }
  void showsTheCharactersAroundTheCaret() {
    QFETCH(qsizetype, caret);
    QFETCH(qsizetype, selected);
    QFETCH(qsizetype, partStart);
    QFETCH(bool, focused);
    const QString text = Pattern(Length, 0);
    TwoFields fields;
    fields.huge->setText(text);
    fields.part->setText(text.mid(partStart, std::min(2 * Part, Length - partStart)));
    QImage drawn[2];
    for (int i = 0; i < 2; ++i) {
      zarn::TEdit& edit = i == 0 ? *fields.huge : *fields.part;
      const qsizetype offset = i == 0 ? 0 : partStart;
      TwoFields::Drawn(edit, true);
      if (selected < 0) {
        edit.setCursorPosition(static_cast<int>(caret - offset));
      } else {
        edit.setSelection(static_cast<int>(std::max(selected - offset, qsizetype(0))),
                          static_cast<int>(caret - std::max(selected, offset)));
      }
      drawn[i] = TwoFields::Drawn(edit, focused);
    }
    QCOMPARE(drawn[0].size(), drawn[1].size());
    QVERIFY2(drawn[0] == drawn[1], "the huge field draws other pixels than a field of its part");
    QCOMPARE(fields.huge->text(), text);
  }

  // The caret blinks, shown right after the focus comes and hidden without
  // the focus, and the field draws something of its text at all.
  void drawsTheCaretAndTheText() {
    TwoFields fields;
    fields.huge->setText(Pattern(Length, 3));
    const QImage focused = TwoFields::Drawn(*fields.huge, true);
    const QImage unfocused = TwoFields::Drawn(*fields.huge, false);
    QVERIFY(focused != unfocused);
    fields.huge->setText(QString(Length, u' '));
    QVERIFY(TwoFields::Drawn(*fields.huge, false) != unfocused);
  }

  // A click lands on the character drawn under the mouse, as in a field of
  // the visible part; Qt alone would place it by a scroll it never drew.
  void aClickLandsOnTheCharacterDrawnThere_data() {
    QTest::addColumn<int>("x");
    QTest::newRow("left edge") << 4;
    QTest::newRow("middle") << 60;
    QTest::newRow("right edge") << 116;
  }
  void aClickLandsOnTheCharacterDrawnThere() {
    QFETCH(int, x);
    const QString text = Pattern(Length, 5);
    TwoFields fields;
    fields.huge->setText(text);
    fields.part->setText(text.right(Part));
    for (zarn::TEdit* edit : {fields.huge, fields.part}) {
      TwoFields::Drawn(*edit, true);
      const QPoint at(x, edit->height() / 2);
      QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, at);
    }
    QCOMPARE(fields.huge->cursorPosition(), Length - Part + fields.part->cursorPosition());
    QCOMPARE(zarn::CursorPositionAt(*fields.huge, QPoint(x, 10)),
             Length - Part + fields.part->cursorPositionAt(QPoint(x, 10)));
  }

  // The input method's caret rectangle is where the caret is drawn.
  void theInputMethodFindsTheDrawnCaret() {
    const QString text = Pattern(Length, 7);
    TwoFields fields;
    fields.huge->setText(text);
    fields.part->setText(text.right(Part));
    for (zarn::TEdit* edit : {fields.huge, fields.part}) TwoFields::Drawn(*edit, true);
    QCOMPARE(fields.huge->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
             fields.part->inputMethodQuery(Qt::ImCursorRectangle).toRect());
  }

  // A huge field takes and leaves the focus by Qt's rules, as a field of a
  // short text does: Tab and Ctrl+A select the whole text with the caret at
  // its end, leaving the window keeps the selection, leaving by Tab drops
  // it, and leaving ends the editing once after each change of the text.
  void takesTheFocusByQtsRules_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("short") << qsizetype(40);
    QTest::newRow("huge") << Length;
  }
  void takesTheFocusByQtsRules() {
    QFETCH(qsizetype, length);
    TwoFields fields;
    zarn::TEdit& edit = *fields.huge;
    edit.setFocus();
    edit.setText(Pattern(length, 1));
    const QSignalSpy finished(&edit, &QLineEdit::editingFinished);
    const auto wholeSelected = [&] {
      const qsizetype all = edit.text().size();
      return edit.selectionStart() == 0 && edit.selectionLength() == all &&
             edit.cursorPosition() == all;
    };
    fields.part->setFocus();
    QCOMPARE(finished.count(), 1);
    edit.setFocus(Qt::TabFocusReason);
    QVERIFY(wholeSelected());

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(wholeSelected());
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(edit.window()));
    QVERIFY(edit.hasFocus());
    QVERIFY(wholeSelected());
    QCOMPARE(finished.count(), 1);

    edit.setCursorPosition(5);
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(wholeSelected());
    fields.part->setFocus(Qt::TabFocusReason);
    QVERIFY(!edit.hasSelectedText());
    QCOMPARE(edit.text().size(), length + 1);
    QCOMPARE(finished.count(), 2);
  }

  // Home, End and the arrows move the caret of a huge field as Qt's field
  // moves that of a short one: by characters of the text, the way the text
  // reads, and to the ends of a selection.
  void theCaretMovesAsInAShortField_data() {
    QTest::addColumn<QString>("letters");
    QTest::newRow("left to right") << QStringLiteral("ab1");
    QTest::newRow("right to left") << QStringLiteral("\u05d0\u05d1 1");
    QTest::newRow("pairs") << QString::fromUtf8("\U0001F600");
  }
  void theCaretMovesAsInAShortField() {
    QFETCH(QString, letters);
    TwoFields fields;
    QStringList trails[2];
    for (int i = 0; i < 2; ++i) {
      zarn::TEdit& edit = i == 0 ? *fields.huge : *fields.part;
      const QString text = letters.repeated(i == 0 ? Length / letters.size() + 1 : 12);
      edit.setText(text);
      edit.setFocus();
      const auto step = [&](Qt::Key key) {
        QTest::keyClick(&edit, key);
        const qsizetype at = edit.cursorPosition();
        trails[i] << (at > text.size() / 2 ? "end-" + QString::number(text.size() - at)
                                           : QString::number(at)) +
                         (edit.hasSelectedText() ? QStringLiteral(" selected") : QString());
      };
      for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                                Qt::Key_Left, Qt::Key_End, Qt::Key_Left}) {
        step(key);
      }
      edit.setSelection(4, 6);
      step(Qt::Key_Right);
      edit.setSelection(4, 6);
      step(Qt::Key_Left);
      edit.setSelection(4, 6);
      step(Qt::Key_Home);
    }
    QCOMPARE(trails[0], trails[1]);
  }

  // A text that turns huge and short again while the field has the focus
  // leaves it drawn as Qt's field draws it, caret and all, and ends no
  // editing.
  void aTextTurningHugeAndBackKeepsQtsCaret() {
    const QString text = Pattern(40, 2);
    TwoFields fields;
    fields.part->setText(text);
    const QImage expected = TwoFields::Drawn(*fields.part, true);
    fields.huge->setText(text);
    TwoFields::Drawn(*fields.huge, true);
    const QSignalSpy finished(fields.huge, &QLineEdit::editingFinished);
    fields.huge->setText(Pattern(Length, 2));
    fields.huge->grab();
    fields.huge->setText(text);
    QVERIFY(fields.huge->hasFocus());
    QVERIFY2(fields.huge->grab().toImage() == expected, "the caret or the text is not Qt's");
    QCOMPARE(finished.count(), 0);
  }

  // Typing goes into the whole text, and "=" computes with all of it: a
  // digit typed after 70,000 zeros and a one makes 15.
  void editsAndComputesTheWholeText() {
    WindowDriver driver;
    auto& edit1 = driver.Find<QLineEdit>(QStringLiteral("Edit1"));
    const QString zeros(zarn::HugeText + 4464, u'0');
    edit1.setText(zeros + u'1');
    edit1.setFocus();
    driver.Run(QStringLiteral("5 Tab 2 click:RB_Somar click:BT_Igual"));
    QCOMPARE(edit1.text(), zeros + QStringLiteral("15"));
    QCOMPARE(driver.Find<QLineEdit>(QStringLiteral("Edit3")).text(), QStringLiteral("17"));
    QCOMPARE(driver.Raised(), QString());
  }
};

QTEST_MAIN(EditFieldTest)
#include "edit_field_test.moc"
