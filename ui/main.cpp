#include <QApplication>

#include "decimal_mark.h"
#include "fpu.h"
#include "frm_calculadora.h"

int main(int argc, char* argv[]) {
  zarn::ResetFloatingPoint();
  zarn::LoadDecimalMark();
  QApplication application(argc, argv);
  zarn::TFRM_Calculadora window;
  window.show();
  return application.exec();
}
