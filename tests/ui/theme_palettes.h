// The colours of GNOME's Adwaita themes as a GTK desktop hands them to Qt:
// light text on dark grey faces, and dark grey (not black) text on light
// faces.
#pragma once

#include <QPalette>

QPalette DarkPalette();
QPalette AdwaitaLightPalette();
