#pragma once
// Qt's own texts (context menus of scroll bars and text fields, standard
// dialogs) in Russian, like every text of the program, whatever the user's
// locale.

class QCoreApplication;
class QTranslator;

namespace orvix {

// Installs Qt's Russian translation on the application: the copy built into
// the program, else the system's. Returns the translator, owned by App; null
// when none was found.
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace orvix
