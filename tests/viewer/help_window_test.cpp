#include "viewer/help_window.h"

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "qt_test_support.h"
#include "viewer/image_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace orvix {
namespace {

TEST(HelpWindow, ListsEveryKeyWithItsActionImage) {
  TGrelvanMapViewerHelp help(TImageList::Actions());
  help.show();
  EXPECT_EQ(help.windowTitle(), QStringLiteral("Подсказка"));
  // The designed client size is the least; the rows the viewer has gained
  // make it taller.
  EXPECT_GE(help.width(), 335);
  EXPECT_GT(help.height(), 310);

  std::vector<int> tags;
  for (const auto* box : help.findChildren<TImageBox*>()) tags.push_back(box->Tag());
  EXPECT_EQ(tags, (std::vector<int>{2, 3, 4, 5, 6, 7, 17, 16, 13, 15, 27, 25, 26, 10, 12, 0, 22}));
  QStringList texts;
  for (const auto* label : help.findChildren<QLabel*>()) texts << label->text();
  for (const char* expected :
       {"Выбор режимов работы с картой:", "BkSp, Alt+←:", "Вернуться к предыдущему виду на карту", "Ctrl+F1:",
        "Печать текущего видимого фрагмента карты", "Ctrl+M, Home:", "←, ↑, →, ↓:", "Esc:", "BkSp:"})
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

TEST(HelpWindow, KeyNamesAreShortened) {
  const struct {
    const char* Portable;
    const char* Shown;
  } cases[] = {
      {"Backspace", "BkSp"}, {"Shift+Backspace", "Shift+BkSp"}, {"Alt+Left", "Alt+←"},
      {"Alt+Right", "Alt+→"}, {"Ctrl+Shift+C", "Ctrl+Shift+C"}, {"F1", "F1"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpKeyName(QString::fromLatin1(c.Portable)), QString::fromUtf8(c.Shown));
}

// The help lists every key the main window's actions answer to, beside its
// action's image: a shortcut added to an action and forgotten in the help fails here.
TEST(HelpWindow, ListsEveryShortcutOfTheMainWindow) {
  TMapViewerData document;
  document.SetLayerCount(1);
  document.Layer(0).Name = "Layer";
  document.Layer(0).Extent = {0, 100, 100, 0};
  TMemoryStream out;
  document.SaveToStream(out);
  TOrvixViewerForm form(test::StartupWith(out.TakeBytes()));
  TGrelvanMapViewerHelp help(TImageList::Actions());

  QStringList listed;
  for (const auto* label : help.findChildren<QLabel*>())
    if (label->text().endsWith(u':')) listed << label->text().chopped(1).split(QStringLiteral(", "));
  int checked = 0;
  for (const QAction* action : form.findChildren<QAction*>())
    for (const QKeySequence& key : action->shortcuts()) {
      const QString shown = HelpKeyName(key.toString(QKeySequence::PortableText));
      EXPECT_TRUE(listed.contains(shown)) << shown.toStdString() << " of " << action->text().toStdString();
      ++checked;
    }
  // The window was really searched: the modes alone have six keys.
  EXPECT_GE(checked, 6);
  EXPECT_EQ(listed.removeDuplicates(), 1) << "only BkSp means two things, inside and outside a measuring";
}

}  // namespace
}  // namespace orvix
