#include "viewer/qt_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <gtest/gtest.h>

namespace orvix {
namespace {

// The context menus a user meets first: the scroll bars' and the text fields'.
TEST(QtTranslationsTest, QtsOwnTextsAreRussianWhateverTheLocale) {
  // The program carries its own copy: the receiver of a map may have none.
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/translations/qtbase_ru.qm")));
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr);
  const struct {
    const char* Context;
    const char* Source;
  } texts[] = {{"QScrollBar", "Scroll here"}, {"QScrollBar", "Page up"}, {"QLineEdit", "&Undo"},
               {"QLineEdit", "Select All"},   {"QPrintDialog", "Print"}};
  for (const auto& t : texts) {
    const QString shown = QCoreApplication::translate(t.Context, t.Source);
    EXPECT_NE(shown, QString::fromLatin1(t.Source)) << t.Source;
    EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("[а-яА-Я]")))) << shown.toStdString();
  }
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
}  // namespace orvix
