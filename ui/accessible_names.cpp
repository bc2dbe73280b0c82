/*
 * Walks a fixed table of object names and gives each matching widget under the window either an
 * accessible name or a description; a null entry leaves that property as it was.
 */
#include "accessible_names.h"

#include <QWidget>

namespace zarn {
namespace {

struct AccessibleText {
  const char* control;
  const char* name;  // null: the caption names the control
  const char* description;
};

// UTF-8, as the texts are Portuguese.
constexpr AccessibleText Texts[] = {
    {"Edit1", "Primeiro operando", nullptr},
    {"Edit2", "Segundo operando", nullptr},
    {"Edit3", "Resultado", nullptr},
    {"LB_X", "Operação", nullptr},
    {"BT_Soma", nullptr, "Somar"},
    {"BT_Subtrai", nullptr, "Subtrair"},
    {"BT_Multiplica", nullptr, "Multiplicar"},
    {"BT_Divide", nullptr, "Dividir"},
    {"BT_Igual", nullptr, "Calcular a operação escolhida"},
    {"BT_Limpar", nullptr, "Limpar os três campos"},
};

}  // namespace

void NameControls(QWidget& window) {
  for (const AccessibleText& text : Texts) {
    // The search covers all descendants, so the controls must exist and carry their object names
    // before this runs; a name not found is skipped silently.
    auto* control = window.findChild<QWidget*>(QString::fromLatin1(text.control));
    if (control == nullptr) continue;
    if (text.name) control->setAccessibleName(QString::fromUtf8(text.name));
    if (text.description) control->setAccessibleDescription(QString::fromUtf8(text.description));
  }
}

}  // namespace zarn
