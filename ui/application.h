// The application object: the event loop with its error edge, and the
// re-reading of the decimal mark when the desktop announces a locale change.
#pragma once

#include <QApplication>
#include <cstdint>

#include "fpu.h"

namespace zarn {

// The control word read before the application object is built; a base
// class of its own so that it is read before QApplication's constructor runs.
struct ControlWordBeforeStart {
  std::uint16_t word = ReadControlWord();
};

// No Q_OBJECT: it adds no signals or slots, and moc wants the QObject base
// first, while the saved word must come before it.
class TApplication : private ControlWordBeforeStart, public QApplication {
public:
  // Creates the application with its title, version, organisation, icon and
  // desktop entry name, Qt's own texts in the user's language and the
  // calculator's accessible interfaces. Creating it leaves the control word
  // as it was.
  TApplication(int& argc, char** argv);

  // Every event is handled inside this edge: an error raised while handling
  // it is shown by the error display, and the loop goes on. The commands
  // show their own errors (TFRM_Calculadora::Run); this edge is for the
  // rest, such as Qt's own handling of a huge paste failing to allocate.
  // No exception ever crosses the event loop.
  bool notify(QObject* receiver, QEvent* event) override;

protected:
  bool event(QEvent* event) override;
};

}  // namespace zarn
