#pragma once
// Qt's own texts (file dialogs, message box and dialog buttons, the text fields' menu) in Romanian.
#include <QString>

class QCoreApplication;

namespace host {

// Loads Qt's translation for Romanian where the system has one (qtbase_ro in Qt's translations
// folder), and under it the program's own Romanian texts for the dialogs the suite shows, so that
// no "Cancel" or "Look in" is left in English when that file is missing (Qt ships none for Romanian).
void installRomanianQtTexts(QCoreApplication& app);

// The Romanian text for one of Qt's texts (context as Qt names it, the English source), empty
// when the program has none.
QString romanianQtText(const char* context, const char* source);

}  // namespace host
