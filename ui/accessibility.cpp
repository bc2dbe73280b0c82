#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include "frm_calculadora.h"

namespace zarn {
namespace {

// The controls as the eye reads them: the top row from left to right, the
// radio buttons row by row, each with the small button at its right, then
// "Limpar" and the credit line below.
constexpr const char* ReadingOrder[] = {
    "Edit1",          "LB_X",          "Edit2",       "BT_Igual",   "Edit3",  // the top row
    "RB_Somar",       "BT_Soma",       "RB_Dividir",  "BT_Divide",            // the choices,
    "RB_Multiplicar", "BT_Multiplica", "RB_Subtrair", "BT_Subtrai",           // row by row
    "BT_Limpar",      "Label1",                                               // below
};

// The window: a frame named by its caption, with its controls in reading
// order.
class FormAccessible : public QAccessibleWidget {
public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(Controls().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> controls = Controls();
    if (index < 0 || index >= controls.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(controls[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(Controls().indexOf(child->object()));
  }

private:
  // Looked up each time: the interface may be made before every control is.
  QList<QWidget*> Controls() const {
    QList<QWidget*> controls;
    for (const char* name : ReadingOrder) {
      if (auto* control = widget()->findChild<QWidget*>(QString::fromLatin1(name),
                                                        Qt::FindDirectChildrenOnly)) {
        controls << control;
      }
    }
    return controls;
  }
};

// The sign: a label whose name says what it is ("Operação") and whose text
// is the sign it shows, which Qt's own label interface gives only as a name.
class SignAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit SignAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(int startOffset, int endOffset) const override {
    return Sign().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Sign().size()); }

  // Static text: no caret, no selection, nothing to scroll.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

  using QAccessibleWidget::text;

private:
  QString Sign() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* CalculatorInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(TFRM_Calculadora::staticMetaObject.className())) {
    return new FormAccessible(static_cast<QWidget*>(object));
  }
  if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("LB_X")) {
    return new SignAccessible(static_cast<QLabel*>(object));
  }
  // An alert, so that a screen reader speaks the box's caption and its
  // description, the message, as soon as it shows.
  if (className == QLatin1String("QDialog") && object->objectName() == QLatin1String("ErrorBox")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() { QAccessible::installFactory(CalculatorInterface); }

void AnnounceTextChange(QWidget& control, const QString& before, const QString& after) {
  QAccessibleTextUpdateEvent event(&control, 0, before, after);
  QAccessible::updateAccessibility(&event);
}

}  // namespace zarn
