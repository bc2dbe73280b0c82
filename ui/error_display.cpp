#include "error_display.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "application_info.h"
#include "box_message.h"

namespace zarn {
namespace {

// Messages up to this length wrap at word boundaries where they can and are
// measured exactly; longer ones wrap anywhere, which takes linear time where
// the search for word boundaries in one long word would not, take the
// tallest box and scroll.
constexpr qsizetype MeasuredLength = 8192;
constexpr int TextWidth = 420;

// The message as a read-only text that looks like a label, wraps anywhere
// (an operand quoted in a message may hold no space at all) and scrolls when
// it would not fit on the screen.
QPlainTextEdit* MessageText(const QString& message, QWidget* parent, int maxHeight) {
  auto* text = new QPlainTextEdit(parent);
  text->setObjectName("message");
  text->setReadOnly(true);
  text->setFrameShape(QFrame::NoFrame);
  const bool measured = message.size() <= MeasuredLength;
  text->setWordWrapMode(measured ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                 : QTextOption::WrapAnywhere);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->viewport()->setAutoFillBackground(false);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setFocusPolicy(Qt::NoFocus);
  // The messages are English: left to right, whatever the text or the
  // desktop's direction.
  text->setLayoutDirection(Qt::LeftToRight);
  QTextOption option = text->document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  text->document()->setDefaultTextOption(option);
  text->setPlainText(message);
  text->document()->setDocumentMargin(0);

  // A short message gets a box just as wide and tall as its lines; a long
  // one the widest and tallest box, with a scroll bar.
  const QFontMetrics metrics(text->font());
  int width = TextWidth;
  int height = maxHeight;
  if (measured) {
    const QRect needed = metrics.boundingRect(QRect(0, 0, TextWidth, maxHeight),
                                              Qt::TextWordWrap | Qt::TextWrapAnywhere, message);
    width = std::max(needed.width(), metrics.averageCharWidth());
    height = std::min(maxHeight, std::max(needed.height(), metrics.height()));
  }
  const bool scrolls = height == maxHeight;
  const int slack = 2 * metrics.averageCharWidth();
  text->setFixedSize(width + slack + (scrolls ? text->verticalScrollBar()->sizeHint().width() : 0),
                     height + metrics.descent());
  return text;
}

class ErrorBox : public QDialog {
public:
  ErrorBox(QWidget* owner, const QString& message) : QDialog(owner) {
    setObjectName("ErrorBox");
    setWindowTitle(ApplicationTitle);
    setAccessibleDescription(message);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int maxHeight = screen ? screen->availableGeometry().height() / 2 : 400;

    auto* icon = new QLabel(this);
    icon->setObjectName("icon");
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(MessageText(message, this, maxHeight));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
  }
};

}  // namespace

QString MessageForDisplay(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void ShowError(QWidget* owner, const Exception& error) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const QPointer<QWidget> active = QApplication::activeWindow();
  const QPointer<QWidget> focus = QApplication::focusWidget();

  ErrorBox box(owner, BoxMessage(error));
  if (owner && owner->screen()) {
    // The application owns the box, not the calculator: it stands in the
    // middle of the monitor that holds the calculator, as over a window of
    // no size at its centre, also where no window manager places it.
    box.adjustSize();
    box.move(owner->screen()->geometry().center() - box.rect().center());
  }
  box.exec();

  if (active) active->activateWindow();
  // As when the window is merely activated again: a selection stays as it was.
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace zarn
