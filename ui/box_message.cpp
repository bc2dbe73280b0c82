#include "box_message.h"

#include <QLocale>
#include <cstdint>
#include <cstring>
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

// Eight bytes at a time: a continuation byte has its top bit set and the
// next one clear, and each byte's next bit moves onto its top one. The
// marks, one per byte, are summed by one multiplication.
qsizetype CodePoints(std::string_view utf8) {
  constexpr std::uint64_t TopBits = 0x8080808080808080;
  constexpr std::uint64_t EachByte = 0x0101010101010101;
  std::size_t i = 0;
  qsizetype continuations = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, utf8.data() + i, sizeof bytes);
    const std::uint64_t marks = (bytes & ~(bytes << 1) & TopBits) >> 7;
    continuations += static_cast<qsizetype>((marks * EachByte) >> 56);
  }
  for (; i < utf8.size(); ++i) continuations += IsContinuation(utf8[i]) ? 1 : 0;
  return static_cast<qsizetype>(utf8.size()) - continuations;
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

// The offset of the byte where the last `count` code points begin.
std::size_t BeforeLastCodePoints(std::string_view utf8, qsizetype count) {
  std::size_t i = utf8.size();
  while (count > 0 && i > 0) {
    --i;
    if (!IsContinuation(utf8[i])) --count;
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
  quoted += IsolatedOperand(FromUtf8(operand.substr(BeforeLastCodePoints(operand, ExcerptTail))));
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
