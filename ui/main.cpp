// Start-up: the floating-point unit, the decimal mark, the application with
// its title, the window, and the event loop until the window closes or the
// session ends.
#include <QTimer>

#include "application.h"
#include "decimal_mark.h"
#include "display_connection.h"
#include "error_display.h"
#include "fpu.h"
#include "frm_calculadora.h"
#include "settings_portal.h"
#include "signal_quit.h"

int main(int, char* argv[]) {
  zarn::ResetFloatingPoint();
  zarn::LoadDecimalMark();
  zarn::CatchTerminationSignals();

  // The program takes no arguments: Qt gets the program's name alone, so that
  // none of its own options (-reverse, -stylesheet, -qwindowtitle, -display,
  // -platform ...) can change the window.
  static char fallbackName[] = "zarn-calculator";
  char* qtArguments[] = {argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  int qtArgumentCount = 1;
  zarn::BeginOpeningDisplay();
  zarn::TApplication application(qtArgumentCount, qtArguments);
  zarn::EndOpeningDisplay();
  zarn::QuitLoopOnTerminationSignals();

  zarn::TFRM_Calculadora window;
  window.SetErrorDisplay(
      [&window](const zarn::Exception& error) { zarn::ShowError(&window, error); });
  window.show();
  // Once the window is up: listening costs start-up nothing.
  QTimer::singleShot(0, &application, [&] { new zarn::TSettingsPortal(&application); });
  const zarn::TDisplayLossEndsCleanly displayLoss(application);
  application.exec();
  return 0;
}
