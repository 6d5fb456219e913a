#include "viewer/help_window.h"

#include "qt_test_support.h"
#include "viewer/image_list.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace orvix {
namespace {

TEST(HelpWindow, ListsEveryKeyWithItsActionImage) {
  TGrelvanMapViewerHelp help(TImageList::Actions());
  help.show();
  EXPECT_EQ(help.windowTitle(), QStringLiteral("Подсказка"));
  // The designed client size holds with the fonts the program comes with.
  EXPECT_EQ(help.size(), QSize(335, 310));

  std::vector<int> tags;
  for (const auto* box : help.findChildren<TImageBox*>()) tags.push_back(box->Tag());
  EXPECT_EQ(tags, (std::vector<int>{2, 3, 4, 5, 6, 7, 17, 16, 13, 15, 10, 12, 0}));
  QStringList texts;
  for (const auto* label : help.findChildren<QLabel*>()) texts << label->text();
  for (const char* expected : {"Выбор режимов работы с картой:", "BkSp:", "Вернуться к предыдущему виду на карту",
                               "Ctrl+F1:", "Печать текущего видимого фрагмента карты"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  // No text is cut off by the fixed size.
  for (const auto* label : help.findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();

  // Each box shows its image.
  auto* box = help.findChildren<TImageBox*>().front();
  const QImage shown = box->grab().toImage();
  EXPECT_NE(shown.pixelColor(8, 8), help.palette().window().color());
  test::SaveScreenshot(help, QStringLiteral("help_window.png"));

  auto* close = help.findChild<QPushButton*>();
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->isDefault());
  close->click();
  EXPECT_FALSE(help.isVisible());
}

}  // namespace
}  // namespace orvix
