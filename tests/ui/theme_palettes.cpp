/*
 * Builds two fixed palettes, one dark and one light, for tests to put on the application. Both go
 * through PaletteOf, which spreads five colours over the palette roles.
 */
#include "theme_palettes.h"

#include <QColor>

namespace {

struct ThemeColours {
  QColor face;  // window and buttons
  QColor text;
  QColor field;  // edit fields
  QColor highlight;
  QColor disabledText;
};

QPalette PaletteOf(const ThemeColours& colours) {
  // The button and window colours give the shades of bevels and frames.
  QPalette palette(colours.face, colours.face);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(role, colours.text);
  palette.setColor(QPalette::Base, colours.field);
  palette.setColor(QPalette::AlternateBase, colours.face);
  palette.setColor(QPalette::Highlight, colours.highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::PlaceholderText, colours.disabledText);
  // setColor without a group writes the disabled group too, so this loop has to follow the general
  // one, which would otherwise overwrite the grey.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, colours.disabledText);
  return palette;
}

}  // namespace

QPalette DarkPalette() {
  // Filled by position in the order of ThemeColours; swapped colours would still compile.
  return PaletteOf({QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEC), QColor(0x2D, 0x2D, 0x2D),
                    QColor(0x15, 0x53, 0x9E), QColor(0x91, 0x91, 0x91)});
}

QPalette AdwaitaLightPalette() {
  return PaletteOf({QColor(0xF6, 0xF5, 0xF4), QColor(0x2E, 0x34, 0x36), QColor(Qt::white),
                    QColor(0x35, 0x84, 0xE4), QColor(0x92, 0x95, 0x95)});
}
