#include "application.h"

#include <QIcon>
#include <QPixmap>

#include "application_info.h"
#include "decimal_mark.h"
#include "error_display.h"
#include "error_edge.h"
#include "errors.h"

namespace zarn {
namespace {

#include "resources/zarn-calculator-icon.xpm"

// From pixels compiled in: an icon read from an image file would have Qt scan
// the icon engine plugins and load every image format plugin, all before the
// window can show.
QIcon WindowIcon() { return QIcon(QPixmap(zarn_calculator_icon)); }

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The platform plugin that QApplication loads may change the control word.
  ClearExceptionFlags();
  LoadControlWord(word);
  setApplicationName(ApplicationTitle);
  setApplicationVersion(ApplicationVersion);
  setOrganizationName(ApplicationOrganization);
  setDesktopFileName(DesktopFileName);
  setWindowIcon(WindowIcon());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentError([](const Exception& error) { ShowError(activeWindow(), error); });
  }
  return true;
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) LoadDecimalMark();
  return QApplication::event(event);
}

}  // namespace zarn
