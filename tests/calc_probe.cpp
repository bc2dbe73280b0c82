// calc-probe: runs whole calculations, or result conversions, line by line
// from standard input, for tests written as tables.
//
//   TEXT1 <TAB> OP <TAB> TEXT2 [<TAB> MARK]   OP one of + - x /
//     -> OK <TAB> result          or   ERR <TAB> class <TAB> message
//   calc-probe --format:  20 hex digits (sign and exponent, then significand)
//     -> FormatResult of that extended value
//
// Texts are bytes. In both directions a backslash escapes what a line cannot
// hold: \\ \t \n \0 and \xHH; every other byte stands for itself.
//
// A line longer than 64 MiB is answered with a USAGE line and not kept. The
// exit code is 0 when every line was answered with OK, ERR or a result text,
// 1 when a USAGE line was printed or reading or writing failed, 2 for a wrong
// command line.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "decimal_mark.h"
#include "errors.h"
#include "format_result.h"
#include "fpu.h"

namespace {

using namespace zarn;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char code = text[++i];
    if (code == 't') {
      bytes += '\t';
    } else if (code == 'n') {
      bytes += '\n';
    } else if (code == '0') {
      bytes += '\0';
    } else if (code == 'x' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      bytes += code;  // "\\" and any other escaped byte
    }
  }
  return bytes;
}

std::string Escape(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\0') {
      text += "\\0";
    } else if (byte < 0x20) {
      text += "\\x";
      text += digits[byte >> 4];
      text += digits[byte & 0xF];
    } else {
      text += c;
    }
  }
  return text;
}

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line);
  return fields;
}

const char* ClassName(const Exception& error) {
  if (dynamic_cast<const EConvertError*>(&error)) return "EConvertError";
  if (dynamic_cast<const EOverflow*>(&error)) return "EOverflow";
  if (dynamic_cast<const EZeroDivide*>(&error)) return "EZeroDivide";
  if (dynamic_cast<const EInvalidOp*>(&error)) return "EInvalidOp";
  return "Exception";
}

std::string Calculate(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtTabs(line);
  if (fields.size() < 3 || fields.size() > 4)
    return "USAGE\texpected TEXT1<TAB>OP<TAB>TEXT2[<TAB>MARK]";
  const std::string mark = fields.size() == 4 ? Unescape(fields[3]) : ".";
  if (mark.size() != 1 || mark[0] == '\0') return "USAGE\tMARK must be one byte other than NUL";

  using Command = TFocusRequest (*)(TCalcState&);
  Command command = nullptr;
  if (fields[1] == "+") command = BT_SomaClick;
  if (fields[1] == "-") command = BT_SubtraiClick;
  if (fields[1] == "x") command = BT_MultiplicaClick;
  if (fields[1] == "/") command = BT_DivideClick;
  if (command == nullptr) return "USAGE\tOP must be one of + - x /";

  DecimalMark = mark[0];
  TCalcState state;
  state.Edit1 = Unescape(fields[0]);
  state.Edit2 = Unescape(fields[2]);
  try {
    command(state);
    return "OK\t" + Escape(state.Edit3);
  } catch (const Exception& error) {
    return std::string("ERR\t") + ClassName(error) + "\t" + Escape(error.Message());
  }
}

std::string Format(std::string_view line) {
  if (line.size() != 20) return "USAGE\texpected 20 hex digits";
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const int digit = HexValue(line[i]);
    if (digit < 0) return "USAGE\texpected 20 hex digits";
    if (i < 4) {
      signAndExponent = static_cast<std::uint16_t>(signAndExponent * 16 + digit);
    } else {
      significand = significand * 16 + static_cast<unsigned>(digit);
    }
  }
  return Escape(FormatResult(ExtendedOf(signAndExponent, significand)));
}

constexpr std::size_t MaxLineBytes = std::size_t{64} << 20;

enum class TLineRead { Line, TooLong, End, Error };

// One line of standard input without its newline; the bytes of a line longer
// than MaxLineBytes are read to its end but not kept. A vector, as its
// doubling from one byte meets the bound exactly.
TLineRead ReadLine(std::vector<char>& line) {
  line.clear();
  bool tooLong = false;
  bool any = false;
  for (int c; (c = getc_unlocked(stdin)) != EOF;) {
    any = true;
    if (c == '\n') return tooLong ? TLineRead::TooLong : TLineRead::Line;
    if (line.size() == MaxLineBytes) {
      tooLong = true;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (std::ferror(stdin)) return TLineRead::Error;
  if (!any) return TLineRead::End;
  return tooLong ? TLineRead::TooLong : TLineRead::Line;
}

bool IsUsage(std::string_view answer) { return answer.starts_with("USAGE\t"); }

}  // namespace

int main(int argc, char** argv) {
  const bool formatOnly = argc == 2 && std::string_view(argv[1]) == "--format";
  if (argc > 2 || (argc == 2 && !formatOnly)) {
    std::cerr << "usage: calc-probe [--format] < lines\n";
    return 2;
  }
  ResetFloatingPoint();
  bool usage = false;
  std::vector<char> line;
  TLineRead read;
  while ((read = ReadLine(line)) == TLineRead::Line || read == TLineRead::TooLong) {
    const std::string_view text(line.data(), line.size());
    const std::string answer = read == TLineRead::TooLong ? "USAGE\tline longer than 64 MiB"
                               : formatOnly               ? Format(text)
                                                          : Calculate(text);
    usage = usage || IsUsage(answer);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
  }
  const bool readFailed = read == TLineRead::Error;
  if (readFailed) {
    std::fprintf(stderr, "calc-probe: cannot read standard input: %s\n", std::strerror(errno));
  }
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written) std::fprintf(stderr, "calc-probe: cannot write standard output\n");
  return usage || readFailed || !written ? 1 : 0;
}
