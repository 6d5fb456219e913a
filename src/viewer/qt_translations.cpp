/*
 * Tries the qtbase_ru catalogue in the program's resources first, then in Qt's own directory; the
 * translator belongs to app, or is deleted when both loads fail.
 */
#include "viewer/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace orvix {

QTranslator* InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString name = QStringLiteral("qtbase_ru");
  if (translator->load(name, QStringLiteral(":/translations")) ||
      translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    return translator;
  }
  delete translator;
  return nullptr;
}

}  // namespace orvix
