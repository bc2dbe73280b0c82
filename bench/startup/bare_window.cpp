// The floor that the toolkit sets: a bare Qt Widgets window with the
// calculator's fifteen controls at their places and with their texts, and
// nothing else (no fonts, icon, bindings or keyboard rules of its own).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <type_traits>

namespace {

template <typename Control>
void Place(QWidget* window, int left, int top, int width, int height, const char* text = "") {
  auto* control = new Control(window);
  if constexpr (!std::is_same_v<Control, QLineEdit>) control->setText(QString::fromUtf8(text));
  control->setGeometry(left, top, width, height);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Calculadora"));
  Place<QLabel>(&window, 149, 24, 20, 24);
  Place<QLabel>(&window, 10, 200, 150, 14, "Belmirax Info Services");
  Place<QLineEdit>(&window, 175, 26, 121, 21);
  Place<QLineEdit>(&window, 406, 26, 135, 21);
  Place<QPushButton>(&window, 318, 23, 75, 27, "=");
  Place<QLineEdit>(&window, 10, 26, 121, 21);
  Place<QPushButton>(&window, 235, 126, 75, 25, "&Limpar");
  Place<QRadioButton>(&window, 160, 75, 113, 17, "Somar");
  Place<QRadioButton>(&window, 160, 93, 113, 17, "Multiplicar");
  Place<QRadioButton>(&window, 274, 75, 113, 17, "Dividir");
  Place<QRadioButton>(&window, 274, 93, 113, 17, "Subtrair");
  Place<QPushButton>(&window, 256, 76, 17, 17, "+");
  Place<QPushButton>(&window, 372, 94, 17, 17, "-");
  Place<QPushButton>(&window, 256, 94, 17, 17, "x");
  Place<QPushButton>(&window, 372, 76, 17, 17, "/");
  window.setFixedSize(549, 247);
  window.move(194, 152);
  window.show();
  return application.exec();
}
