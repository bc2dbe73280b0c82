#include "edit_field.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextOption>
#include <algorithm>

namespace zarn {
namespace {

// The margins of Qt's field between its contents and its line of text.
constexpr int VerticalMargin = 1;
constexpr int HorizontalMargin = 2;

// The part of `text` within SliceReach of `cursor`, never splitting a
// surrogate pair: [start, end).
qsizetype SliceStart(const QString& text, qsizetype cursor) {
  qsizetype start = std::max<qsizetype>(0, cursor - SliceReach);
  if (start > 0 && text[start].isLowSurrogate()) --start;
  return start;
}

qsizetype SliceEnd(const QString& text, qsizetype cursor) {
  qsizetype end = std::min(text.size(), cursor + SliceReach);
  if (end < text.size() && text[end].isLowSurrogate()) ++end;
  return end;
}

// As Qt's field shows a text: control characters and line breaks as blanks.
QString Shown(QStringView part) {
  QString shown = part.toString();
  for (QChar& c : shown) {
    if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator) {
      c = u' ';
    }
  }
  return shown;
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::editingFinished, this, [this] { edited_ = false; });
  connect(this, &QLineEdit::textChanged, this, [this] {
    edited_ = true;
    rightToLeft_ = -1;
    SyncQtFocus();
    RestartBlink();
  });
  connect(this, &QLineEdit::cursorPositionChanged, this, &TEdit::RestartBlink);
  connect(this, &QLineEdit::selectionChanged, this, &TEdit::RestartBlink);
}

bool TEdit::IsRightToLeft() const {
  if (rightToLeft_ < 0) rightToLeft_ = text().isRightToLeft() ? 1 : 0;
  return rightToLeft_ == 1;
}

void TEdit::Arrange(View& view) const {
  const QString whole = text();
  const qsizetype cursor = cursorPosition();
  view.start = SliceStart(whole, cursor);
  const qsizetype end = SliceEnd(whole, cursor);

  view.layout.setText(Shown(QStringView(whole).sliced(view.start, end - view.start)));
  view.layout.setFont(font());
  QTextOption option;
  option.setTextDirection(IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  view.layout.setTextOption(option);
  view.layout.setCacheEnabled(true);
  view.layout.beginLayout();
  const QTextLine line = view.layout.createLine();
  view.layout.endLayout();

  // The line's place as Qt's field finds it.
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect& r = view.contents = style()
                                       ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                                       .marginsRemoved(textMargins());
  const QFontMetrics metrics = fontMetrics();
  const int height = std::max(metrics.boundingRect(view.layout.text()).height(), metrics.height());
  switch (alignment() & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
      view.lineTop = r.y() + r.height() - height - VerticalMargin;
      break;
    case Qt::AlignTop:
      view.lineTop = r.y() + VerticalMargin;
      break;
    default:
      view.lineTop = r.y() + (r.height() - height + 1) / 2;
      break;
  }
  const int width = r.width() - 2 * HorizontalMargin;

  // Qt's scrolling of a line that does not fit: the caret stays in view,
  // the view moves only as far as it must, and where the end of the text
  // shows, no blank follows it. Slice coordinates; the slice never holds
  // the whole of a huge text.
  const int caret = qRound(line.cursorToX(static_cast<int>(cursor - view.start)));
  const bool showsEnd = end == whole.size();
  const int used = qRound(line.naturalTextWidth()) + 1;
  int scroll;
  if (scrollAnchor_ >= view.start && scrollAnchor_ <= end) {
    scroll = qRound(line.cursorToX(static_cast<int>(scrollAnchor_ - view.start))) + scrollOffset_;
  } else {
    scroll = cursor > scrollAnchor_ ? caret - width + 1 : caret;
  }
  if (caret - scroll >= width) {
    scroll = caret - width + 1;
  } else if (caret - scroll < 0 && (!showsEnd || scroll < used)) {
    scroll = caret;
  } else if (showsEnd && used - scroll < width) {
    scroll = used - width + 1;
  } else if (view.start == 0) {
    scroll = std::max(0, scroll);
  }
  scrollAnchor_ = cursor;
  scrollOffset_ = scroll - caret;

  // As Qt, the baseline stays where the font's own would be.
  view.origin = QPoint(r.x() + HorizontalMargin - scroll,
                       view.lineTop - (qRound(line.ascent()) - metrics.ascent()));
}

QRect TEdit::CaretRect(const View& view, qsizetype position) const {
  const QTextLine line = view.layout.lineAt(0);
  const qsizetype inSlice =
      std::clamp<qsizetype>(position - view.start, 0, view.layout.text().size());
  const int x = view.origin.x() + qRound(line.cursorToX(static_cast<int>(inSlice)));
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
  return QRect(x - 5, view.lineTop, caretWidth + 9, static_cast<int>(line.height()) + 1);
}

void TEdit::paintEvent(QPaintEvent* event) {
  if (!IsHuge()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  View view;
  Arrange(view);
  painter.setClipRect(view.contents);
  const QPalette& colours = palette();
  painter.setPen(colours.text().color());

  QList<QTextLayout::FormatRange> selections;
  if (hasSelectedText()) {
    const qsizetype from = std::max<qsizetype>(selectionStart() - view.start, 0);
    const qsizetype to =
        std::min<qsizetype>(selectionEnd() - view.start, view.layout.text().size());
    if (from < to) {
      QTextLayout::FormatRange selection;
      selection.start = static_cast<int>(from);
      selection.length = static_cast<int>(to - from);
      selection.format.setBackground(colours.brush(QPalette::Highlight));
      selection.format.setForeground(colours.brush(QPalette::HighlightedText));
      selections << selection;
    }
  }
  view.layout.draw(&painter, view.origin, selections, view.contents);

  // Qt's rule: no caret while read-only, nor over a selection unless the
  // style blinks it there.
  const bool caretShown =
      caretOn_ && hasFocus() && !isReadOnly() &&
      (!hasSelectedText() ||
       style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this));
  if (caretShown) {
    view.layout.drawCursor(&painter, view.origin, static_cast<int>(cursorPosition() - view.start),
                           style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
  }
}

void TEdit::RestartBlink() {
  caretOn_ = true;
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (IsHuge() && hasFocus() && !isReadOnly() && flashTime >= 2) {
    blink_.start(flashTime / 2, this);
  } else {
    blink_.stop();
  }
}

// Qt's focus handling, less what reads the whole line: Qt's field repaints
// only the place where its own drawing had the caret, a huge text repaints
// whole, which costs little now. A field with an input mask is never huge:
// the mask bounds its length.
void TEdit::focusInEvent(QFocusEvent* event) {
  if (!IsHuge()) {
    QLineEdit::focusInEvent(event);
    qtFocused_ = true;
    RestartBlink();
    return;
  }
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      if (!hasSelectedText()) {
        SelectWhole(*this);
      } else {
        updateMicroFocus();
      }
      break;
    case Qt::MouseFocusReason:
      updateMicroFocus();
      break;
    default:
      break;
  }
  // QLineEdit's own handler is the whole-line work this path leaves out.
  QWidget::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call)
  RestartBlink();
  update();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  blink_.stop();
  if (qtFocused_) {
    QLineEdit::focusOutEvent(event);
    qtFocused_ = false;
    return;
  }
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
  const QWidget* popup = QApplication::activePopupWidget();
  if (edited_ && (reason != Qt::PopupFocusReason || !popup || popup->parentWidget() != this) &&
      hasAcceptableInput()) {
    emit editingFinished();
  }
  // QLineEdit's own handler is the whole-line work this path leaves out.
  QWidget::focusOutEvent(event);  // NOLINT(bugprone-parent-virtual-call)
  update();
}

void TEdit::SyncQtFocus() {
  if (!hasFocus() || qtFocused_ != IsHuge()) return;
  if (qtFocused_) {
    // As when the window is left: the selection stays. That is no end of
    // editing, so editingFinished is not sent.
    const QSignalBlocker quiet(this);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&out);
  } else {
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QLineEdit::focusInEvent(&in);
  }
  qtFocused_ = !qtFocused_;
}

// Qt's field starts its caret timer when it is shown with the focus.
bool TEdit::event(QEvent* event) {
  // QLineEdit's own handler would start that timer on a huge text.
  if (event->type() == QEvent::Show && IsHuge()) {
    return QWidget::event(event);  // NOLINT(bugprone-parent-virtual-call)
  }
  return QLineEdit::event(event);
}

// As Qt's field: Left and Right step by a character of the text, towards
// its end for the arrow that points the way the text reads. Over a
// selection they go where the desktop's keyboard scheme says, which only
// Qt's field knows.
bool TEdit::MoveCaret(const QKeyEvent& key) {
  if (cursorMoveStyle() != Qt::LogicalMoveStyle) return false;
  const bool next = key.matches(QKeySequence::MoveToNextChar);
  if (next || key.matches(QKeySequence::MoveToPreviousChar)) {
    if (hasSelectedText()) return false;
    if (next != IsRightToLeft()) {
      cursorForward(false);
    } else {
      cursorBackward(false);
    }
  } else if (key.matches(QKeySequence::MoveToStartOfLine)) {
    home(false);
  } else if (key.matches(QKeySequence::MoveToEndOfLine)) {
    end(false);
  } else {
    return false;
  }
  return true;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (IsHuge() && event->matches(QKeySequence::SelectAll)) {
    SelectWhole(*this);
  } else if (!IsHuge() || !MoveCaret(*event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
}

// Qt's field restarts its caret at each key's release; a software input
// panel, which Qt's would also ask for, is no part of a desktop.
void TEdit::keyReleaseEvent(QKeyEvent* event) {
  if (IsHuge()) {
    RestartBlink();
    // QLineEdit's own handler would restart its caret timer.
    QWidget::keyReleaseEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    return;
  }
  QLineEdit::keyReleaseEvent(event);
}

void TEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QLineEdit::timerEvent(event);
    return;
  }
  caretOn_ = !caretOn_;
  update();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if ((query != Qt::ImCursorRectangle && query != Qt::ImAnchorRectangle) || !IsHuge()) {
    return QLineEdit::inputMethodQuery(query);
  }
  View view;
  Arrange(view);
  qsizetype position = cursorPosition();
  if (query == Qt::ImAnchorRectangle && hasSelectedText()) {
    position = position == selectionStart() ? selectionEnd() : selectionStart();
  }
  return CaretRect(view, position);
}

int TEdit::PositionAt(QPoint point) {
  if (!IsHuge()) return cursorPositionAt(point);
  View view;
  Arrange(view);
  return static_cast<int>(view.start) +
         view.layout.lineAt(0).xToCursor(point.x() - view.origin.x());
}

// Qt's cursorRect() is where Qt's own drawing would have the caret.
int TEdit::QtOffset() const {
  View view;
  Arrange(view);
  return cursorRect().x() - CaretRect(view, cursorPosition()).x();
}

template <typename QtHandler>
void TEdit::HandleMouse(QMouseEvent* event, QtHandler qt) {
  if (!IsHuge()) {
    qt(event);
    return;
  }
  const QPointF shift(QtOffset(), 0);
  QMouseEvent moved(event->type(), event->position() + shift, event->scenePosition() + shift,
                    event->globalPosition() + shift, event->button(), event->buttons(),
                    event->modifiers(), event->pointingDevice());
  qt(&moved);
  event->setAccepted(moved.isAccepted());
}

void TEdit::mousePressEvent(QMouseEvent* event) {
  HandleMouse(event, [this](QMouseEvent* e) { QLineEdit::mousePressEvent(e); });
}

// Without a button pressed, Qt's field does nothing with the mouse's place.
void TEdit::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    QLineEdit::mouseMoveEvent(event);
    return;
  }
  HandleMouse(event, [this](QMouseEvent* e) { QLineEdit::mouseMoveEvent(e); });
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  HandleMouse(event, [this](QMouseEvent* e) { QLineEdit::mouseDoubleClickEvent(e); });
}

// Qt's dragEnterEvent calls its own dragMoveEvent, not this one.
void TEdit::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (!IsHuge()) {
    QLineEdit::dragMoveEvent(event);
    return;
  }
  QDragMoveEvent moved(event->position().toPoint() + QPoint(QtOffset(), 0),
                       event->possibleActions(), event->mimeData(), event->buttons(),
                       event->modifiers());
  moved.setDropAction(event->dropAction());
  QLineEdit::dragMoveEvent(&moved);
  event->setDropAction(moved.dropAction());
  event->setAccepted(moved.isAccepted());
}

void TEdit::dropEvent(QDropEvent* event) {
  if (!IsHuge()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QDropEvent moved(event->position() + QPointF(QtOffset(), 0), event->possibleActions(),
                   event->mimeData(), event->buttons(), event->modifiers());
  moved.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&moved);
  event->setDropAction(moved.dropAction());
  event->setAccepted(moved.isAccepted());
}

int CursorPositionAt(QLineEdit& edit, QPoint point) {
  if (auto* field = qobject_cast<TEdit*>(&edit)) return field->PositionAt(point);
  return edit.cursorPositionAt(point);
}

void SelectWhole(QLineEdit& edit) {
  const qsizetype length = edit.text().size();
  if (length <= HugeText) {
    edit.selectAll();
    return;
  }
  edit.setSelection(0, static_cast<int>(length));
}

}  // namespace zarn
