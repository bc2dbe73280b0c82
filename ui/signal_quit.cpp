#include "signal_quit.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace zarn {
namespace {

// The pipe between the handler and the loop; made once, kept for the whole
// run, as a signal may come at any time.
int caughtFds[2] = {-1, -1};

// Only async-signal-safe calls: one write, whose failure (a full pipe already
// holds enough bytes) changes nothing.
void WriteCaught(int) {
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(caughtFds[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

void CatchTerminationSignals() {
  if (pipe2(caughtFds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the default actions stay
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = WriteCaught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

void QuitLoopOnTerminationSignals() {
  if (caughtFds[0] < 0) return;
  // Owned by the application. Quitting every loop also ends an error box's
  // loop; start-up's end then runs as after a close.
  auto* notifier =
      new QSocketNotifier(caughtFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char bytes[64];
    while (read(caughtFds[0], bytes, sizeof bytes) > 0) {
    }
    QCoreApplication::exit(0);
  });
}

}  // namespace zarn
