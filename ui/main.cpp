// Start-up: the floating-point unit, the decimal mark, the application with
// its title, the window, and the event loop until the window closes or the
// session ends.
#include "application.h"
#include "decimal_mark.h"
#include "error_display.h"
#include "fpu.h"
#include "frm_calculadora.h"
#include "signal_quit.h"

int main(int argc, char* argv[]) {
  zarn::ResetFloatingPoint();
  zarn::LoadDecimalMark();
  zarn::CatchTerminationSignals();
  zarn::TApplication application(argc, argv);
  zarn::QuitLoopOnTerminationSignals();
  zarn::TFRM_Calculadora window;
  window.SetErrorDisplay(
      [&window](const zarn::Exception& error) { zarn::ShowError(&window, error); });
  window.show();
  application.exec();
  return 0;
}
