// Renders the window after 7 / 2 with "Dividir" chosen, as README shows it:
//   render_screenshot docs/screenshot.png
//   render_screenshot docs/screenshot-dark.png dark    (Fusion, dark colours)
// Run with QT_SCALE_FACTOR=2 it renders the window at twice the scale.
#include <QApplication>
#include <QPixmap>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>

#include "theme_palettes.h"
#include "window_driver.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const bool dark = argc == 3 && std::strcmp(argv[2], "dark") == 0;
  if (argc != 2 && !dark) {
    std::fprintf(stderr, "usage: render_screenshot FILE.png [dark]\n");
    return 2;
  }
  if (dark) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
  }
  WindowDriver calc;
  calc.Run(QStringLiteral("click:RB_Dividir click:Edit1 7 Tab 2 Return"));
  if (calc.State() != QStringLiteral("7|/|2|3.5")) {
    std::fprintf(stderr, "unexpected window: %s\n", qPrintable(calc.State()));
    return 1;
  }
  if (!calc.Window().grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
