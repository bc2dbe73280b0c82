// The display of an error that a command raised: a modal box captioned with
// the application title, with the error icon, the message alone and one OK
// button.
#pragma once

#include <QString>

#include "errors.h"

class QWidget;

namespace zarn {

// The message as the box shows it: a full stop is appended when the message
// is not empty and its last character's code is above that of ".".
//   "Floating point overflow" -> "Floating point overflow."
//   "Done." -> "Done."    "Wow!" -> "Wow!"    "Why?" -> "Why?."    "" -> ""
QString MessageForDisplay(const QString& message);

// Cancels any mouse capture, shows BoxMessage of the error (plain text,
// never markup, left to right; a long one wraps and scrolls) in a box owned
// by `owner` and centred on the monitor that holds it, and returns once the
// user has dismissed it, with the keyboard focus back on the control that
// had it.
void ShowError(QWidget* owner, const Exception& error);

}  // namespace zarn
