#include "display_connection.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace zarn {
namespace {

// The display that Qt's platform was to open, as the one line names it.
QByteArray DisplayFailureLine() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && !platform.startsWith("xcb")) {
    return "zarn-calculator: cannot start the display platform \"" + platform + "\"\n";
  }
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "zarn-calculator: cannot open a display: DISPLAY is not set\n";
  return "zarn-calculator: cannot open display \"" + display + "\"\n";
}

struct THeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;
};

// Qt's message handler is one per process; so is what it holds back.
std::mutex heldMutex;
std::vector<THeldMessage> heldMessages;
QtMessageHandler handlerBefore = nullptr;

const char* OrNull(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray line = DisplayFailureLine();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::_Exit(1);
  }
  const std::lock_guard lock(heldMutex);
  heldMessages.push_back(
      {type, context.file, context.function, context.category, context.line, text});
}

// The X connection that the loop runs on, while TDisplayLossEndsCleanly lives.
xcb_connection_t* watchedConnection = nullptr;

// Runs among the exit handlers. _Exit skips the rest of them: Qt's global
// objects would otherwise be torn down under the still living application.
void EndCleanlyIfDisplayLost() {
  if (watchedConnection != nullptr && xcb_connection_has_error(watchedConnection)) std::_Exit(0);
}

}  // namespace

void BeginOpeningDisplay() { handlerBefore = qInstallMessageHandler(HoldMessage); }

void EndOpeningDisplay() {
  qInstallMessageHandler(handlerBefore);
  const std::lock_guard lock(heldMutex);
  for (const THeldMessage& message : heldMessages) {
    const QMessageLogContext context(OrNull(message.file), message.line, OrNull(message.function),
                                     OrNull(message.category));
    handlerBefore(message.type, context, message.text);
  }
  heldMessages.clear();
}

TDisplayLossEndsCleanly::TDisplayLossEndsCleanly(const QGuiApplication& application) {
  const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  watchedConnection = x11->connection();
  static const bool registered = std::atexit(EndCleanlyIfDisplayLost) == 0;
  static_cast<void>(registered);
}

TDisplayLossEndsCleanly::~TDisplayLossEndsCleanly() { watchedConnection = nullptr; }

}  // namespace zarn
