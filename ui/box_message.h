// The text of the error box: an error's message as a person reads it. The
// message is English, laid out left to right; the operand that a conversion
// error quotes keeps its own direction inside the quotes, and a huge one is
// shown as a bounded, marked excerpt, so that the box comes up at once.
#pragma once

#include <QString>
#include <QStringView>

#include "errors.h"

namespace zarn {

// An operand of up to QuotedWhole characters (Unicode code points) is quoted
// whole, exactly as the field holds it. Of a longer one the box quotes its
// first ExcerptHead and its last ExcerptTail characters with "…" between
// them, and a second line gives its length and what was left out.
constexpr qsizetype QuotedWhole = 4096;
constexpr qsizetype ExcerptHead = 2048;
constexpr qsizetype ExcerptTail = 1024;

// The operand between first-strong isolates (U+2068 ... U+2069), paragraph
// by paragraph, with as many more as its own isolate marks need to stay
// inside: a stray U+2069 of the operand closes one of ours, not the quote.
//   "\u200F12\u200E3\u202E45\u202C" -> "\u2068\u200F12\u200E3\u202E45\u202C\u2069"
QString IsolatedOperand(QStringView operand);

// What the box shows for an error: MessageForDisplay of its message, where
// a conversion error's "'<operand>' is not a valid floating point value"
// quotes IsolatedOperand of the operand or of its excerpt:
//   "'abc' is not a valid floating point value" -> "'\u2068abc\u2069' is not ... value."
//   an operand of 1,048,576 digits 7 -> "'\u20687...7…7...7\u2069' is not ... value.\n"
//     "(The operand has 1,048,576 characters: shown are the first 2,048 and the last
//     1,024, with \"…\" for the 1,045,504 between them.)"
QString BoxMessage(const Exception& error);

}  // namespace zarn
