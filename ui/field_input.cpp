#include "field_input.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <utility>

#include "edit_field.h"

namespace zarn {
namespace {

// Every change of the text passes here, whatever made it; Qt then sets the
// text returned, or keeps its own when nothing was dropped.
class NulEndsInput : public QValidator {
public:
  using QValidator::QValidator;

  State validate(QString& text, int& cursor) const override {
    DropFromNul(text, cursor);
    return Acceptable;
  }
};

// The C library keeps the memory that a large text and its layout freed
// for later use; a calculator has none for it, so it goes back at once.
void ReturnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// Where typed text replaces the selection as Qt's field would take it:
// printable text, without Ctrl unless AltGr (Ctrl+Alt) made it.
bool TypesText(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty()) return false;
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
    return false;
  }
  const QChar first = text.front();
  return first.isPrint() || first.category() == QChar::Other_Format ||
         first.category() == QChar::Other_PrivateUse || first.isHighSurrogate();
}

// Makes the large edits itself, in one setText, and hands the memory of a
// large text that the field dropped back to the system; it leaves every
// small edit, and every event it does not know, to Qt's field.
class LargeEdits : public QObject {
public:
  explicit LargeEdits(QLineEdit& edit) : QObject(&edit), edit_(edit), length_(edit.text().size()) {
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (length_ - text.size() > LargeEdit) ReturnFreedMemory();
      length_ = text.size();
    });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &edit_ || edit_.isReadOnly()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        return KeyPress(static_cast<QKeyEvent&>(*event));
      case QEvent::MouseButtonRelease:
        return MiddleButtonPaste(static_cast<QMouseEvent&>(*event));
      case QEvent::Drop:
        return Drop(static_cast<QDropEvent&>(*event));
      case QEvent::InputMethod:
        return InputMethod(static_cast<QInputMethodEvent&>(*event));
      case QEvent::ContextMenu:
        return ContextMenu(static_cast<QContextMenuEvent&>(*event));
      default:
        return false;
    }
  }

private:
  int SelectionEnd() const { return edit_.selectionStart() + edit_.selectionLength(); }
  int EditStart() const {
    return edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
  }
  int EditEnd() const { return edit_.hasSelectedText() ? SelectionEnd() : edit_.cursorPosition(); }

  // Replaces [from, to) with the incoming text up to its NUL, if that is a
  // large edit; returns whether it did.
  bool Replace(int from, int to, QStringView incoming) {
    const QStringView inserted = UpToNul(incoming);
    if (to - from + inserted.size() <= LargeEdit) return false;
    QString text = edit_.text();
    text.replace(from, to - from, inserted.data(), inserted.size());
    edit_.setText(text);
    edit_.setCursorPosition(from + static_cast<int>(inserted.size()));
    return true;
  }

  bool Paste(QClipboard::Mode mode) {
    return Replace(EditStart(), EditEnd(), QGuiApplication::clipboard()->text(mode));
  }

  bool KeyPress(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
      // The X11 binding Ctrl+Shift+Insert pastes the selection, not the clipboard.
      const bool selection = key.key() == Qt::Key_Insert &&
                             key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                             QGuiApplication::clipboard()->supportsSelection();
      return Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    if (!edit_.hasSelectedText()) return false;
    if (key.matches(QKeySequence::Cut)) return Cut();
    const bool erases = key.matches(QKeySequence::Delete) || key.key() == Qt::Key_Backspace ||
                        key.matches(QKeySequence::DeleteStartOfWord) ||
                        key.matches(QKeySequence::DeleteEndOfWord);
    if (erases) return Replace(edit_.selectionStart(), SelectionEnd(), {});
    return TypesText(key) && Replace(edit_.selectionStart(), SelectionEnd(), key.text());
  }

  bool Cut() {
    if (edit_.selectionLength() <= LargeEdit) return false;
    edit_.copy();
    return Replace(edit_.selectionStart(), SelectionEnd(), {});
  }

  // Qt's field pastes the selection on the release of the middle button, at
  // the place where the press put the cursor.
  bool MiddleButtonPaste(const QMouseEvent& mouse) {
    if (mouse.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) {
      return false;
    }
    const int cursor = edit_.cursorPosition();
    return Replace(cursor, cursor, QGuiApplication::clipboard()->text(QClipboard::Selection));
  }

  // A drag from within the field itself moves or copies its own text: Qt's.
  bool Drop(QDropEvent& drop) {
    if (drop.source() == &edit_ || !drop.mimeData()->hasText()) return false;
    const int at = CursorPositionAt(edit_, drop.position().toPoint());
    if (!Replace(at, at, drop.mimeData()->text())) return false;
    drop.acceptProposedAction();
    // Ends the drop cursor that the drag showed, as Qt's own drop does.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&edit_, &leave);
    return true;
  }

  bool InputMethod(const QInputMethodEvent& input) {
    if (input.commitString().isEmpty() || !input.preeditString().isEmpty() ||
        input.replacementLength() != 0) {
      return false;
    }
    return Replace(EditStart(), EditEnd(), input.commitString());
  }

  // Qt's own menu, with its Paste, Cut and Delete made here when the edit
  // is large. Its entries are found by their texts, in Qt's translation.
  bool ContextMenu(const QContextMenuEvent& request) {
    QMenu* menu = edit_.createStandardContextMenu();
    const auto caption = [](const char* text) {
      return QCoreApplication::translate("QLineEdit", text);
    };
    const std::pair<QString, std::function<void()>> entries[] = {
        {caption("&Paste"),
         [this] {
           if (!Paste(QClipboard::Clipboard)) edit_.paste();
         }},
        {caption("Cu&t"),
         [this] {
           if (!Cut()) edit_.cut();
         }},
        {caption("Delete"),
         [this] {
           if (!Replace(edit_.selectionStart(), SelectionEnd(), {})) edit_.del();
         }},
    };
    for (QAction* qtAction : menu->actions()) {
      for (const auto& [text, run] : entries) {
        if (qtAction->text().section(u'\t', 0, 0) != text) continue;
        auto* action = new QAction(qtAction->icon(), qtAction->text(), menu);
        action->setEnabled(qtAction->isEnabled());
        connect(action, &QAction::triggered, this, run);
        menu->insertAction(qtAction, action);
        menu->removeAction(qtAction);
      }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(request.globalPos());
    return true;
  }

  QLineEdit& edit_;
  qsizetype length_;
};

}  // namespace

QStringView UpToNul(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.first(nul);
}

void DropFromNul(QString& text, int& cursor) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul < 0) return;
  if (nul < cursor) {
    text.remove(nul, cursor - nul);
    cursor = static_cast<int>(nul);
  }
  const qsizetype rest = text.indexOf(QChar(u'\0'), cursor);
  if (rest >= 0) text.truncate(rest);
}

void GuardFieldInput(QLineEdit& edit) {
  edit.setValidator(new NulEndsInput(&edit));
  edit.installEventFilter(new LargeEdits(edit));
}

}  // namespace zarn
