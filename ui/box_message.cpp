#include "box_message.h"

#include <QLocale>
#include <string_view>

#include "error_display.h"

namespace zarn {
namespace {

constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

// The fixed text around the operand in a conversion error's message.
constexpr std::string_view Quote = "'";
constexpr std::string_view Tail = "' is not a valid floating point value";

bool IsIsolateInitiator(QChar c) {
  return c.unicode() >= u'\u2066' && c.unicode() <= FirstStrongIsolate;  // LRI, RLI, FSI
}

void AppendIsolatedParagraph(QString& out, QStringView paragraph) {
  qsizetype open = 0;
  qsizetype stray = 0;
  for (const QChar c : paragraph) {
    if (IsIsolateInitiator(c)) {
      ++open;
    } else if (c == PopDirectionalIsolate) {
      open > 0 ? --open : ++stray;
    }
  }
  out += QString(stray + 1, FirstStrongIsolate);
  out += paragraph;
  out += QString(open + 1, PopDirectionalIsolate);
}

// Counted on the UTF-8 bytes: a megabyte operand is not converted whole.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

qsizetype CodePoints(std::string_view utf8) {
  qsizetype count = 0;
  for (const char byte : utf8) count += IsContinuation(byte) ? 0 : 1;
  return count;
}

// The offset of the byte where the first `count` code points end.
std::size_t AfterCodePoints(std::string_view utf8, qsizetype count) {
  std::size_t i = 0;
  for (; i < utf8.size(); ++i) {
    if (IsContinuation(utf8[i])) continue;
    if (count == 0) break;
    --count;
  }
  return i;
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Thousands(qsizetype n) { return QLocale(QLocale::English).toString(qlonglong{n}); }

QString ConvertErrorMessage(std::string_view operand) {
  const qsizetype length = CodePoints(operand);
  QString quoted = FromUtf8(Quote);
  if (length <= QuotedWhole) {
    quoted += IsolatedOperand(FromUtf8(operand));
    return MessageForDisplay(quoted + FromUtf8(Tail));
  }
  quoted += IsolatedOperand(FromUtf8(operand.substr(0, AfterCodePoints(operand, ExcerptHead))));
  quoted += u'…';
  quoted +=
      IsolatedOperand(FromUtf8(operand.substr(AfterCodePoints(operand, length - ExcerptTail))));
  return MessageForDisplay(quoted + FromUtf8(Tail)) +
         QStringLiteral(
             "\n(The operand has %1 characters: shown are the first %2 and the "
             "last %3, with \"…\" for the %4 between them.)")
             .arg(Thousands(length), Thousands(ExcerptHead), Thousands(ExcerptTail),
                  Thousands(length - ExcerptHead - ExcerptTail));
}

}  // namespace

QString IsolatedOperand(QStringView operand) {
  QString out;
  out.reserve(operand.size() + 2);
  qsizetype start = 0;
  for (qsizetype i = 0; i <= operand.size(); ++i) {
    if (i < operand.size() && operand[i].direction() != QChar::DirB) continue;
    AppendIsolatedParagraph(out, operand.sliced(start, i - start));
    if (i < operand.size()) out += operand[i];
    start = i + 1;
  }
  return out;
}

QString BoxMessage(const Exception& error) {
  const std::string_view message = error.Message();
  const bool quotesAnOperand = dynamic_cast<const EConvertError*>(&error) != nullptr &&
                               message.size() >= Quote.size() + Tail.size() &&
                               message.starts_with(Quote) && message.ends_with(Tail);
  if (!quotesAnOperand) return MessageForDisplay(FromUtf8(message));
  return ConvertErrorMessage(
      message.substr(Quote.size(), message.size() - Quote.size() - Tail.size()));
}

}  // namespace zarn
