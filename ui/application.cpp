/*
 * Sets up the application's identity, icon, translations and accessibility on construction, then
 * turns exceptions thrown during event delivery into an error box.
 */
#include "application.h"

#include "accessibility.h"
#include "application_info.h"
#include "decimal_mark.h"
#include "error_display.h"
#include "error_edge.h"
#include "errors.h"
#include "qt_translation.h"
#include "window_icon.h"

namespace zarn {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The platform plugin that QApplication loads may change the control word.
  ClearExceptionFlags();
  // The first base class read this word before QApplication's constructor ran. The flags are
  // cleared first, as one still pending could raise once the loaded word unmasks it.
  LoadControlWord(word);
  setApplicationName(ApplicationTitle);
  setApplicationVersion(ApplicationVersion);
  setOrganizationName(ApplicationOrganization);
  setDesktopFileName(DesktopFileName);
  setWindowIcon(WindowIcon());
  LoadQtTranslation(*this);
  InstallAccessibleInterfaces();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentError([](const Exception& error) { ShowError(activeWindow(), error); });
  }
  // Reached only after a caught exception: the event is reported as handled.
  return true;
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) LoadDecimalMark();
  return QApplication::event(event);
}

}  // namespace zarn
