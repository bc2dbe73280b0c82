// Renders the window with the first operand's context menu open, as start-up
// under the user's locale shows it (README shows it under pt_BR.UTF-8):
//   LC_ALL=pt_BR.UTF-8 render_context_menu docs/context-menu-pt.png
// Fails when the menu's first entry is not Qt's Portuguese "Desfazer".
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <memory>

#include "application.h"
#include "window_driver.h"

int main(int argc, char* argv[]) {
  zarn::TApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_context_menu FILE.png\n");
    return 2;
  }
  WindowDriver calc;
  calc.Run(QStringLiteral("click:Edit1 7 Tab 2 click:BT_Divide click:Edit1"));
  auto& edit = calc.Find<QLineEdit>(QStringLiteral("Edit1"));
  edit.selectAll();
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  const QString first = menu->actions().value(0)->text();
  if (!first.startsWith(QStringLiteral("&Desfazer"))) {
    std::fprintf(stderr, "the menu's first entry is %s\n", qPrintable(first));
    return 1;
  }
  menu->popup(edit.mapToGlobal(QPoint(40, 14)));
  QApplication::processEvents();

  // The window and the menu, each at its place on the screen, on one picture.
  const QRect window = calc.Window().geometry();
  const QRect popup = menu->geometry();
  const QRect both = window.united(popup);
  QPixmap picture(both.size());
  picture.fill(QColor(0x60, 0x60, 0x60));
  QPainter painter(&picture);
  painter.drawPixmap(window.topLeft() - both.topLeft(), calc.Window().grab());
  painter.drawPixmap(popup.topLeft() - both.topLeft(), menu->grab());
  painter.end();
  if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
