// The window's fonts. "MS Sans Serif" and the credit line's decorative face
// are not found on Linux; these stand in for them at the same pixel heights
// (the height of the characters without internal leading, as Qt's pixel size
// means it too).
#pragma once

#include <QFont>

namespace zarn {

// The window's own font, inherited by every control: 11 px.
QFont WindowFont();

// The sign label and "=": 19 px.
QFont SignFont();

// "Limpar": 16 px.
QFont LimparFont();

// The four small operation buttons: 13 px bold.
QFont OperationButtonFont();

// The credit line "Belmirax Info Services": a decorative face of 30 px.
QFont CreditFont();

}  // namespace zarn
