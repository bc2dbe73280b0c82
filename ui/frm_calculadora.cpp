#include "frm_calculadora.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStringView>
#include <QUtf8StringView>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "accessibility.h"
#include "accessible_names.h"
#include "application_info.h"
#include "auto_size.h"
#include "black_captions.h"
#include "edit_field.h"
#include "error_edge.h"
#include "field_input.h"
#include "fonts.h"
#include "fpu.h"
#include "keyboard_rules.h"
#include "radio_button.h"
#include "screen_fit.h"

namespace zarn {
namespace {

template <typename Control>
Control* Place(QWidget* window, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(window);
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

QLineEdit* PlaceEdit(QWidget* window, const char* name, int left, int width) {
  auto* edit = Place<TEdit>(window, name, left, 26, width, 21);
  // Lifts Qt's default maximum of 32767 characters: the fields have no limit.
  edit->setMaxLength(std::numeric_limits<int>::max());
  GuardFieldInput(*edit);
  return edit;
}

QLabel* PlaceLabel(QWidget* window, const char* name, int left, int top, const QFont& font,
                   const QString& caption) {
  auto* label = Place<QLabel>(window, name, left, top, 0, 0);
  label->setFont(font);
  label->setText(caption);
  AutoSize(*label);
  return label;
}

template <typename Button>
Button* PlaceButton(QWidget* window, const char* name, QRect geometry, const QString& caption) {
  auto* button = Place<Button>(window, name, geometry.left(), geometry.top(), geometry.width(),
                               geometry.height());
  button->setText(caption);
  return button;
}

// Compared as UTF-8 with the field's text, a huge operand that the command
// left as it was is not converted back; writing the same text again would
// move the caret and drop the selection.
void ShowText(QLineEdit& edit, const std::string& text) {
  const QUtf8StringView shown(text.data(), static_cast<qsizetype>(text.size()));
  if (!QAnyStringView::equal(edit.text(), shown)) edit.setText(QString::fromUtf8(text));
}

// QString::toUtf8 as a std::string, encoded piece by piece straight into
// it, so that a huge operand is written once and not copied again. No
// piece ends between the two halves of a surrogate pair.
std::string Utf8(const QString& text) {
  constexpr qsizetype Piece = 4096;
  std::string utf8;
  utf8.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype at = 0; at < text.size();) {
    qsizetype length = std::min(Piece, text.size() - at);
    if (text[at + length - 1].isHighSurrogate() && at + length < text.size()) ++length;
    const QByteArray piece = QStringView(text).sliced(at, length).toUtf8();
    utf8.append(piece.constData(), static_cast<std::size_t>(piece.size()));
    at += length;
  }
  return utf8;
}

void WriteToStderr(const Exception& error) { std::fprintf(stderr, "%s\n", error.what()); }

}  // namespace

TFRM_Calculadora::TFRM_Calculadora(QWidget* parent)
    : QWidget(parent), errorDisplay_(WriteToStderr) {
  // Making native windows may load code that changes the x87 control word;
  // every calculation needs the word that was in force before.
  const ControlWordGuard keepControlWord;

  setObjectName(QStringLiteral("FRM_Calculadora"));
  setWindowTitle(QStringLiteral("Calculadora"));
  // Task bars that name a window by its icon text show the application.
  setWindowIconText(QString::fromLatin1(ApplicationTitle));
  setFont(WindowFont());

  // Created lowest first: a later control lies on top and takes the mouse.
  // The labels come first, as they are drawn on the window's own surface.
  LB_X = PlaceLabel(this, "LB_X", 149, 24, SignFont(), QString());
  Label1 =
      PlaceLabel(this, "Label1", 10, 200, CreditFont(), QStringLiteral("Belmirax Info Services"));
  QPalette silver = Label1->palette();
  silver.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
  Label1->setPalette(silver);

  Edit2 = PlaceEdit(this, "Edit2", 175, 121);
  Edit3 = PlaceEdit(this, "Edit3", 406, 135);
  Edit3->setFocusPolicy(Qt::ClickFocus);  // never a tab stop
  BT_Igual = PlaceButton<QPushButton>(this, "BT_Igual", {318, 23, 75, 27}, QStringLiteral("="));
  BT_Igual->setFont(SignFont());
  Edit1 = PlaceEdit(this, "Edit1", 10, 121);
  BT_Limpar =
      PlaceButton<QPushButton>(this, "BT_Limpar", {235, 126, 75, 25}, QStringLiteral("&Limpar"));
  BT_Limpar->setFont(LimparFont());

  RB_Somar =
      PlaceButton<TRadioButton>(this, "RB_Somar", {160, 75, 113, 17}, QStringLiteral("Somar"));
  RB_Multiplicar = PlaceButton<TRadioButton>(this, "RB_Multiplicar", {160, 93, 113, 17},
                                             QStringLiteral("Multiplicar"));
  RB_Dividir =
      PlaceButton<TRadioButton>(this, "RB_Dividir", {274, 75, 113, 17}, QStringLiteral("Dividir"));
  RB_Subtrair = PlaceButton<TRadioButton>(this, "RB_Subtrair", {274, 93, 113, 17},
                                          QStringLiteral("Subtrair"));

  BT_Soma = PlaceButton<QPushButton>(this, "BT_Soma", {256, 76, 17, 17}, QStringLiteral("+"));
  BT_Subtrai = PlaceButton<QPushButton>(this, "BT_Subtrai", {372, 94, 17, 17}, QStringLiteral("-"));
  BT_Multiplica =
      PlaceButton<QPushButton>(this, "BT_Multiplica", {256, 94, 17, 17}, QStringLiteral("x"));
  BT_Divide = PlaceButton<QPushButton>(this, "BT_Divide", {372, 76, 17, 17}, QStringLiteral("/"));
  for (QPushButton* button : {BT_Soma, BT_Subtrai, BT_Multiplica, BT_Divide}) {
    button->setFont(OperationButtonFont());
  }
  new BlackCaptions({BT_Soma, BT_Subtrai, BT_Multiplica, BT_Divide}, this);

  BindClick(BT_Igual, BT_IgualClick);
  BindClick(BT_Limpar, BT_LimparClick);
  BindChoice(RB_Somar, RB_SomarClick);
  BindChoice(RB_Multiplicar, RB_MultiplicarClick);
  BindChoice(RB_Subtrair, RB_SubtrairClick);
  BindChoice(RB_Dividir, RB_DividirClick);
  BindClick(BT_Soma, BT_SomaClick);
  BindClick(BT_Multiplica, BT_MultiplicaClick);
  BindClick(BT_Divide, BT_DivideClick);
  BindClick(BT_Subtrai, BT_SubtraiClick);

  new KeyboardRules({Edit1, Edit2, BT_Igual, BT_Limpar, Edit3, RB_Somar, RB_Multiplicar, RB_Dividir,
                     RB_Subtrair, BT_Soma, BT_Subtrai, BT_Multiplica, BT_Divide},
                    BT_Igual, BT_Limpar, this);
  NameControls(*this);

  // A fixed client area, and the outer top-left corner of the frame at
  // 194,152 where the window fits on the screen there. Placed once the
  // native window is made, as the platform may know the frame by then.
  setFixedSize(549, 247);
  create();
  PlaceOnScreen(*this, {194, 152});
}

void TFRM_Calculadora::SetErrorDisplay(ErrorDisplay display) { errorDisplay_ = std::move(display); }

void TFRM_Calculadora::BindClick(QAbstractButton* button, Command command) {
  connect(button, &QAbstractButton::clicked, this, [this, command] { Run(command); });
}

void TFRM_Calculadora::BindChoice(QRadioButton* button, Command command) {
  // Qt reports every click, also on the chosen button; only a new choice runs.
  connect(button, &QAbstractButton::toggled, this, [this, command](bool chosen) {
    if (chosen) Run(command);
  });
}

// noexcept: every error of a command, the calculator's own or a failed
// allocation, is shown here, at the edge of the event's handling; nothing
// may unwind into Qt's event loop.
void TFRM_Calculadora::Run(Command command) noexcept {
  try {
    TCalcState state = GatherState();
    TFocusRequest focus = TFocusRequest::None;
    try {
      focus = command(state);
    } catch (...) {
      ShowState(state);
      throw;
    }
    ShowState(state);
    if (focus == TFocusRequest::Edit1) Edit1->setFocus(Qt::OtherFocusReason);
  } catch (...) {
    ShowCurrentError(errorDisplay_);
  }
}

TCalcState TFRM_Calculadora::GatherState() const {
  TCalcState state;
  state.Edit1 = Utf8(Edit1->text());
  state.Edit2 = Utf8(Edit2->text());
  state.Edit3 = Utf8(Edit3->text());
  state.LB_X = Utf8(LB_X->text());
  state.RB_Somar = RB_Somar->isChecked();
  state.RB_Multiplicar = RB_Multiplicar->isChecked();
  state.RB_Dividir = RB_Dividir->isChecked();
  state.RB_Subtrair = RB_Subtrair->isChecked();
  return state;
}

void TFRM_Calculadora::ShowState(const TCalcState& state) {
  ShowText(*Edit1, state.Edit1);
  ShowText(*Edit2, state.Edit2);
  ShowText(*Edit3, state.Edit3);
  const QString sign = QString::fromUtf8(state.LB_X);
  if (const QString before = LB_X->text(); before != sign) {
    LB_X->setText(sign);
    AnnounceTextChange(*LB_X, before, sign);
    AutoSize(*LB_X);
  }
}

}  // namespace zarn
