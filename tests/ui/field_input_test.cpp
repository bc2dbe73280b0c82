// What the window's edit fields take in: text ends at its first NUL, however
// it comes in, and a large edit leaves no undo record behind.
#include "field_input.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <string_view>

#include "window_driver.h"

using namespace std::string_view_literals;

namespace {

QString Digits(qsizetype count) { return QString(count, u'7'); }

// A text that may hold NULs.
QString Text(std::u16string_view text) { return QStringView(text).toString(); }

// Asks the field, as an input method would, where its cursor is drawn. The point is in the field's
// own coordinates and holds only until the cursor moves, so take it after placing the cursor.
QPoint CursorPoint(const QLineEdit& edit) {
  return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// The ways text gets into a field; each puts `text` at the cursor or over
// the selection, as a user would.
enum class Way { Typed, Pasted, ShiftInsert, MenuPaste, Dropped, InputMethod };

// Each case sends a real event, so the field's own handling of that way runs. The three clipboard
// ways leave `text` in the clipboard. Returns void because QTRY_VERIFY leaves the function with a
// plain return when it fails.
void BringIn(QLineEdit& edit, Way way, const QString& text) {
  switch (way) {
    case Way::Typed:
      // What a key delivers when an input method or a tool types a text.
      QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, text, Qt::NoModifier);
      break;
    case Way::Pasted:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
      break;
    case Way::ShiftInsert:
      QApplication::clipboard()->setText(text);
      QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
      break;
    case Way::MenuPaste: {
      QApplication::clipboard()->setText(text);
      QContextMenuEvent request(QContextMenuEvent::Keyboard, CursorPoint(edit),
                                edit.mapToGlobal(CursorPoint(edit)));
      QApplication::sendEvent(&edit, &request);
      // The menu opens without waiting for a choice, so sendEvent comes back and the popup has to
      // be awaited before it can be read.
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("&Paste"))) action->trigger();
      }
      // Triggering an action from code does not close the menu; left open, it would still be the
      // active popup when the next one is looked for.
      menu->close();
      break;
    }
    case Way::Dropped: {
      // Dropped where the cursor is; a drop ends any selection first.
      const bool selected = edit.hasSelectedText();
      // Read before setText below, which clears the selection and moves the cursor to the end.
      // With all of "1234" selected, `at` is 0 and the text left is empty.
      const int at = selected ? edit.selectionStart() : edit.cursorPosition();
      if (selected) {
        edit.setText(edit.text().remove(at, edit.selectionLength()));
        // Back from the end to where the selection began, since CursorPoint aims the drop at the
        // cursor.
        edit.setCursorPosition(at);
      }
      // Both events only point to this object, so it has to outlive the two sends.
      QMimeData data;
      data.setText(text);
      // Qt delivers a drop only to the widget that took the drag's entry.
      QDragEnterEvent enter(CursorPoint(edit), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(&edit, &enter);
      QDropEvent drop(QPointF(CursorPoint(edit)), Qt::CopyAction, &data, Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(&edit, &drop);
      break;
    }
    case Way::InputMethod: {
      QInputMethodEvent input;
      input.setCommitString(text);
      QApplication::sendEvent(&edit, &input);
      break;
    }
  }
}

// Turns one case into six rows, one for each Way, with the way added to the name to keep the rows
// apart. The values are streamed in the order in which everyWayIn_data declares its columns, so
// the two have to change together.
void AddWayRows(const char* name, const QString& before, int cursor, const QString& incoming,
                const QString& after, int cursorAfter) {
  const std::pair<const char*, Way> ways[] = {
      {"typed", Way::Typed},          {"pasted", Way::Pasted},   {"Shift+Insert", Way::ShiftInsert},
      {"menu paste", Way::MenuPaste}, {"dropped", Way::Dropped}, {"input method", Way::InputMethod},
  };
  for (const auto& [wayName, way] : ways) {
    QTest::addRow("%s, %s", name, wayName)
        << static_cast<int>(way) << before << cursor << incoming << after << cursorAfter;
  }
}

}  // namespace

// Qt Test runs a slot once per row of the `_data` slot of the same name, or once if there is none.
// Tests with a window make their own WindowDriver, but the clipboard is shared by the whole
// process, so each paste has its text put there beforehand.
class FieldInputTest : public QObject {
  Q_OBJECT

private slots:
  // The cursor splits the text, and each side is cut at its own first NUL; the cursor then stands
  // where the left part ends.
  void dropFromNul_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("cursorAfter");
    // text as changed, the cursor where the inserted text ended
    QTest::newRow("no NUL") << "12345" << 3 << "12345" << 3;
    // Left of the cursor is "129", NUL, "ab", which becomes "129"; the "34" on the right has no
    // NUL and stays. The cursor goes from 6 to 3.
    QTest::newRow("inserted in the middle") << Text(u"129\0ab34"sv) << 6 << "12934" << 3;
    // Two literals, because "\034" in one would be read as a single octal escape.
    QTest::newRow("a NUL alone") << Text(
                                        u"12\0"sv
                                        u"34"sv)
                                 << 3 << "1234" << 2;
    QTest::newRow("NUL first") << Text(u"\0abc"sv) << 4 << "" << 0;
    QTest::newRow("two NULs inserted") << Text(u"1\0a\0b"sv) << 5 << "1" << 1;
    QTest::newRow("a NUL after the cursor") << Text(u"12\0ab"sv) << 1 << "12" << 1;
    QTest::newRow("NUL before and after") << Text(u"1\0a2\0b"sv) << 3 << "12" << 1;
  }
  void dropFromNul() {
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, kept);
    QFETCH(int, cursorAfter);
    zarn::DropFromNul(text, cursor);
    QCOMPARE(text, kept);
    QCOMPARE(cursor, cursorAfter);
  }

  void everyWayIn_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");  // -1: the whole text selected
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    const QString nulAbc = Text(u"\0abc"sv);
    AddWayRows("NUL ends it, in the middle", "1234", 2, "9" + nulAbc, "12934", 3);
    AddWayRows("NUL ends it, over a selection", "1234", -1, "5" + nulAbc, "5", 1);
    AddWayRows("NUL first, nothing comes in", "1234", 4, nulAbc, "1234", 4);
    // The cursor ends at 2 + 5000 = 5002, in front of "34".
    AddWayRows("large, NUL ends it", "1234", 2, Digits(5000) + nulAbc, "12" + Digits(5000) + "34",
               5002);
    AddWayRows("large, over a large selection", Digits(6000), -1, "5" + Digits(4999),
               "5" + Digits(4999), 5000);
  }
  void everyWayIn() {
    QFETCH(int, way);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, incoming);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    WindowDriver driver;
    auto& edit = driver.Find<QLineEdit>(QStringLiteral("Edit1"));
    edit.setText(before);
    if (cursor < 0) {
      edit.selectAll();
    } else {
      edit.setCursorPosition(cursor);
    }
    BringIn(edit, static_cast<Way>(way), incoming);
    QCOMPARE(edit.text(), after);
    QCOMPARE(edit.cursorPosition(), cursorAfter);
  }

  // Tries each of the three fields twice: with a paste, and with setText from code, which goes
  // through no key or clipboard handling.
  void noFieldEverHoldsANul() {
    WindowDriver driver;
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
      auto& edit = driver.Find<QLineEdit>(QString::fromLatin1(name));
      BringIn(edit, Way::Pasted, Text(u"1\0abc"sv));
      QCOMPARE(edit.text(), QStringLiteral("1"));
      edit.setText(Text(u"2\0xyz"sv));
      QCOMPARE(edit.text(), QStringLiteral("2"));
    }
  }

  // The field shows what is computed: "1", NUL, "abc" pasted in Edit1 is 1.
  void aPastedNulIsNotComputed() {
    WindowDriver driver;
    QApplication::clipboard()->setText(Text(u"1\0abc"sv));
    // The focus starts in Edit1: the paste goes there, Tab leads to Edit2 for the second 1, and
    // Return runs = with + chosen, giving 1 + 1 = 2.
    driver.Run(QStringLiteral("Ctrl+A Ctrl+V Tab 1 click:RB_Somar Return"));
    QCOMPARE(driver.State(), QStringLiteral("1|+|1|2"));
    QCOMPARE(driver.Raised(), QString());
  }

  // A large edit is made in one step that Undo cannot take back, so the
  // field records nothing of it; a small one stays Qt's, with its Undo.
  void largeEditsLeaveNoUndoRecord_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");  // after the whole text is selected
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("undoable");
    // One big side is enough to make a row not undoable, be it the text that comes in or the text
    // replaced; with both sides small, Undo stays.
    const QString big = Digits(LargeSize);
    QTest::newRow("Ctrl+V of a megabyte") << "12"
                                          << "Ctrl+V" << big << big << false;
    QTest::newRow("Ctrl+V over a megabyte") << big << "Ctrl+V"
                                            << "5"
                                            << "5" << false;
    QTest::newRow("Ctrl+V, small") << "12"
                                   << "Ctrl+V"
                                   << "34"
                                   << "34" << true;
    QTest::newRow("Shift+Insert of a megabyte") << "12"
                                                << "Shift+Ins" << big << big << false;
    QTest::newRow("a key over a megabyte") << big << "8"
                                           << ""
                                           << "8" << false;
    QTest::newRow("a key over a small text") << "12"
                                             << "8"
                                             << ""
                                             << "8" << true;
    QTest::newRow("Backspace over a megabyte") << big << "Backspace"
                                               << ""
                                               << "" << false;
    QTest::newRow("Delete over a megabyte") << big << "Del"
                                            << ""
                                            << "" << false;
    QTest::newRow("Ctrl+Backspace over a megabyte") << big << "Ctrl+Backspace"
                                                    << ""
                                                    << "" << false;
    QTest::newRow("Ctrl+X of a megabyte") << big << "Ctrl+X"
                                          << ""
                                          << "" << false;
  }
  void largeEditsLeaveNoUndoRecord() {
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(bool, undoable);
    WindowDriver driver;
    auto& edit = driver.Find<QLineEdit>(QStringLiteral("Edit1"));
    // setText also clears the undo history, so a record found later comes from the keys.
    edit.setText(before);
    QApplication::clipboard()->setText(clipboard);
    edit.setFocus(Qt::MouseFocusReason);
    edit.selectAll();
    driver.Run(keys);
    // The sizes go first: a wrong length then fails with two numbers instead of two megabyte
    // texts.
    QCOMPARE(edit.text().size(), after.size());
    QCOMPARE(edit.text(), after);
    QCOMPARE(edit.isUndoAvailable(), undoable);
    // This row starts with an empty clipboard, so the text found there was put by the cut.
    if (keys == u"Ctrl+X") QCOMPARE(QApplication::clipboard()->text(), before);
    if (undoable) {
      edit.undo();
      QCOMPARE(edit.text(), before);
    }
  }

  // Cut, paste and delete follow one another in one field: the cut fills the clipboard that the
  // paste reads, and the paste restores the text that Delete then removes.
  void largeEditsFromTheMenu() {
    WindowDriver driver;
    auto& edit = driver.Find<QLineEdit>(QStringLiteral("Edit1"));
    const QString big = Digits(LargeSize);
    const auto choose = [&](const QString& entry) {
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                edit.mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(&edit, &request);
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      bool found = false;
      for (QAction* action : menu->actions()) {
        // The shortcut after the tab is cut off and the rest compared whole, mnemonic included:
        // "Cu&t", tab, "Ctrl+X" gives "Cu&t". A disabled entry does not count as found.
        if (action->text().section(u'\t', 0, 0) == entry && action->isEnabled()) {
          action->trigger();
          found = true;
        }
      }
      // Closed before the check, which returns from the lambda on failure and would leave the
      // popup open.
      menu->close();
      QVERIFY2(found, qPrintable(entry));
    };
    edit.setText(big);
    edit.selectAll();
    choose(QStringLiteral("Cu&t"));
    QCOMPARE(edit.text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), big);
    choose(QStringLiteral("&Paste"));
    QCOMPARE(edit.text(), big);
    edit.selectAll();
    choose(QStringLiteral("Delete"));
    QCOMPARE(edit.text(), QString());
    QVERIFY(!edit.isUndoAvailable());
  }

private:
  static constexpr qsizetype LargeSize = 1 << 20;
};

QTEST_MAIN(FieldInputTest)
#include "field_input_test.moc"
