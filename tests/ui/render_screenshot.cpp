// Renders the window after 7 / 2 with "Dividir" chosen, as README shows it:
//   render_screenshot docs/screenshot.png
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "window_driver.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_screenshot FILE.png\n");
    return 2;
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
