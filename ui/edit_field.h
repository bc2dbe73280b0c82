// The calculator's edit field: Qt's QLineEdit in everything it holds and
// does, with one difference in how it draws a huge text.
//
// Qt's field shapes and draws its whole line at every repaint (when the
// focus comes or goes, at each blink of the caret), about a third of a
// second per megabyte. A text longer than HugeText characters is drawn here
// instead: only the characters within SliceReach of the caret are laid out,
// scrolled as Qt scrolls its line, with the selection and the blinking
// caret. Texts up to HugeText look exactly as in Qt's field.
//
// Qt maps a point to a character by the scroll of its own drawing, which a
// huge text no longer has; the field moves the points of mouse and drop
// events so that Qt finds the character drawn there.
//
// Qt's field also finds the place of its caret in its whole line whenever
// the focus comes or goes, at each key and at each blink of its own caret,
// reading the whole text for its direction each time, some 10 ms per
// megabyte. While its text is huge the field takes the focus and gives it
// up itself, as Qt's would (Tab selects the whole text, leaving by Tab
// deselects it), moves its caret for Home and End, and for Left and Right
// where nothing is selected, and Qt's own caret timer does not run; the
// field blinks its caret itself.
#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QPoint>
#include <QTextLayout>

namespace zarn {

constexpr qsizetype HugeText = 65536;
constexpr qsizetype SliceReach = 1024;

class TEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TEdit(QWidget* parent = nullptr);

  // The character position at `point`, as the field shows its text.
  int PositionAt(QPoint point);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // The drawn part of a huge text: its layout, where its first character
  // stands in the text, where the layout's origin and the line's top lie in
  // the field, and the field's contents.
  struct View {
    QTextLayout layout;
    qsizetype start = 0;
    QPoint origin;
    int lineTop = 0;
    QRect contents;
  };

  bool IsHuge() const { return text().size() > HugeText; }
  bool IsRightToLeft() const;
  // Moves the caret for Home, End, Left and Right as Qt's field does, which
  // would read the whole text for its direction at each; returns whether it
  // did.
  bool MoveCaret(const QKeyEvent& key);
  // Lays out the part around the caret and scrolls it as Qt would.
  void Arrange(View& view) const;
  QRect CaretRect(const View& view, qsizetype position) const;
  // How far Qt's idea of a point lies from the drawn one, horizontally.
  int QtOffset() const;
  // Qt's mouse handler `qt` of a huge text, given the event at Qt's idea of
  // the point; a short text's event goes to it as it is.
  template <typename QtHandler>
  void HandleMouse(QMouseEvent* event, QtHandler qt);
  void RestartBlink();
  // Tells Qt's field of the focus that it was not told of while the text
  // was huge, or takes it away once the text has become huge.
  void SyncQtFocus();

  QBasicTimer blink_;
  bool caretOn_ = true;
  // Whether Qt's field was last told that the focus came (its caret timer
  // runs) rather than that it went.
  bool qtFocused_ = false;
  // Whether the text changed since editingFinished was last sent: Qt's
  // field sends it on leaving only then.
  bool edited_ = false;
  // The scroll, kept as Qt keeps it from one repaint to the next: the
  // view's left edge lies `scrollOffset_` pixels from the position
  // `scrollAnchor_` of the text.
  mutable qsizetype scrollAnchor_ = 0;
  mutable int scrollOffset_ = 0;
  // The direction of the whole text, as Qt's field takes it from its first
  // strong character; found once for each text.
  mutable int rightToLeft_ = -1;
};

// QLineEdit::cursorPositionAt, or TEdit::PositionAt for a TEdit.
int CursorPositionAt(QLineEdit& edit, QPoint point);

// QLineEdit::selectAll. For a huge text it selects as setSelection does,
// to the same selection and caret, where Qt's selectAll would lay out the
// whole line again (seconds for some megabytes).
void SelectWhole(QLineEdit& edit);

}  // namespace zarn
