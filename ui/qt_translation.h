// Qt's own texts (the edit fields' context menu, the OK button of the error
// box) in the user's language. The calculator's own texts are fixed and never
// go through a translation.
#pragma once

class QCoreApplication;

namespace zarn {

// Loads Qt's translation (qtbase_*.qm from Qt's translations folder) for the
// user's language, as LANGUAGE, LC_ALL, LC_MESSAGES and LANG give it, into
// `application`. Where Qt has no translation for it, Qt's texts stay in
// English and nothing is said.
void LoadQtTranslation(QCoreApplication& application);

}  // namespace zarn
