// What assistive technology calls the window's controls, in the window's own
// language: a name where the caption says too little or nothing, and a
// description of what the control does.
#pragma once

class QWidget;

namespace zarn {

// Gives the calculator's controls, found by their object names, their
// accessible names and descriptions:
//   Edit1 "Primeiro operando"   Edit2 "Segundo operando"   Edit3 "Resultado"
//   LB_X "Operação"             BT_Soma "+", described "Somar", and so on
// The captions and texts the window shows stay as they are.
void NameControls(QWidget& window);

}  // namespace zarn
