// What an edit field takes in, whichever way the text comes (typing, a
// paste, the middle button, a drop, an input method):
//
// - Text put into a field ends at its first NUL, so that a field never holds
//   a NUL and shows exactly the text that the commands read:
//     "12|34" with "9\0abc" typed, pasted or dropped at "|"  ->  "12934"
// - An edit that inserts and replaces more than LargeEdit characters
//   together (a paste, a drop or an input method's text, or typing,
//   Backspace, Delete or Cut over such a selection) changes the whole text
//   at once. Undo cannot take it back: Qt's field would record it character
//   by character, some 20 bytes each, in an undo history whose memory it
//   never gives back.
// - When a field's text shrinks by more than LargeEdit characters, the
//   memory that the text and its layout held goes back to the system.
#pragma once

#include <QString>
#include <QStringView>

class QLineEdit;

namespace zarn {

constexpr qsizetype LargeEdit = 4096;

// The part of incoming text that a field takes: everything before its
// first NUL.   "1\0abc" -> "1"    "abc" -> "abc"
QStringView UpToNul(QStringView text);

// The rule applied to a field's whole text after a change, `cursor` being
// where the inserted text ended: a NUL before the cursor drops everything
// from it up to the cursor, and a NUL at or after the cursor drops the rest
// of the text.
//   "129\0ab34" with the cursor after "b"  ->  "12934", cursor after "9"
void DropFromNul(QString& text, int& cursor);

// Applies both rules to the field for as long as it lives.
void GuardFieldInput(QLineEdit& edit);

}  // namespace zarn
