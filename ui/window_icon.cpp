/*
 * Starts the icon from the XPM, then uncompresses each further size and adds it as a pixmap.
 */
#include "window_icon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>

namespace zarn {
namespace {

#include "resources/zarn-calculator-icon.xpm"
#include "resources/zarn-calculator-window-icons.h"

}  // namespace

QIcon WindowIcon() {
  QIcon icon{QPixmap(zarn_calculator_icon)};
  for (const WindowIconPixels& pixels : window_icon_sizes) {
    const QByteArray rgba = qUncompress(pixels.data, pixels.length);
    // The image only borrows the bytes of rgba, which must outlive it; a 16-pixel row takes 16 * 4
    // = 64 bytes.
    const QImage image(reinterpret_cast<const uchar*>(rgba.constData()), pixels.size, pixels.size,
                       qsizetype{pixels.size} * 4, QImage::Format_RGBA8888);
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace zarn
