// The calculator's one window: its fifteen controls at their places, and the
// binding of each click to its command over a TCalcState.
#pragma once

#include <QWidget>
#include <functional>

#include "commands.h"
#include "errors.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QAbstractButton;

namespace zarn {

class TFRM_Calculadora : public QWidget {
  Q_OBJECT

public:
  // Shows an error that a command raised, while the window already shows
  // what the command wrote.
  using ErrorDisplay = std::function<void(const Exception&)>;

  explicit TFRM_Calculadora(QWidget* parent = nullptr);

  // Until the application's message box is plugged in, errors go to stderr.
  void SetErrorDisplay(ErrorDisplay display);

private:
  using Command = TFocusRequest (*)(TCalcState&);

  void BindClick(QAbstractButton* button, Command command);
  void BindChoice(QRadioButton* button, Command command);
  void Run(Command command) noexcept;
  TCalcState GatherState() const;
  void ShowState(const TCalcState& state);

  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLabel* LB_X;
  QPushButton* BT_Igual;
  QLineEdit* Edit1;
  QPushButton* BT_Limpar;
  QRadioButton* RB_Somar;
  QRadioButton* RB_Multiplicar;
  QRadioButton* RB_Dividir;
  QRadioButton* RB_Subtrair;
  QPushButton* BT_Soma;
  QPushButton* BT_Subtrai;
  QPushButton* BT_Multiplica;
  QPushButton* BT_Divide;
  QLabel* Label1;

  ErrorDisplay errorDisplay_;
};

}  // namespace zarn
