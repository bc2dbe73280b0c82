// How the calculator presents itself to assistive technology (screen readers
// over AT-SPI), beyond what Qt's own accessible interfaces say:
//
// - the window FRM_Calculadora is a window named by its caption whose
//   controls are read in reading order: Edit1, the sign, Edit2, "=", Edit3,
//   each radio button followed by the small button beside it, "Limpar" and
//   the credit line; the stacking and the focus order stay as they are;
// - the sign LB_X is a label named by its accessible name whose text is the
//   sign itself;
// - the error box is an alert named by its caption, whose description is
//   its message.
#pragma once

class QString;
class QWidget;

namespace zarn {

// Installs the interfaces above; before the window is made, so that every
// interface Qt creates comes from them.
void InstallAccessibleInterfaces();

// Tells assistive technology that the text of `control` changed from
// `before` to `after`, for controls whose change Qt does not announce.
void AnnounceTextChange(QWidget& control, const QString& before, const QString& after);

}  // namespace zarn
