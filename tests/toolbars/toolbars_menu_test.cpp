// The toolbars menu: its items in order, check marks, the bold toolbar of a
// pop-up, and what its commands do.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "toolbar_fixture.h"
#include "toolbars/toolbars_menu.h"

namespace orvix::test {
namespace {

// Turns a menu into strings that can be compared in one check. Marks are added in a fixed order,
// so a checked default item reads "Карта [v] [bold]" and a separator reads "-".
QStringList Captions(const QMenu& Menu) {
  QStringList captions;
  for (const QAction* action : Menu.actions()) {
    QString caption = action->isSeparator() ? QStringLiteral("-") : action->text();
    if (action->isCheckable() && action->isChecked()) caption += QStringLiteral(" [v]");
    if (Menu.defaultAction() == action) caption += QStringLiteral(" [bold]");
    if (!action->isEnabled()) caption += QStringLiteral(" [off]");
    captions << caption;
  }
  return captions;
}

QStringList Q(std::initializer_list<const char*> Texts) {
  QStringList list;
  for (const char* t : Texts) list << QString::fromUtf8(t);
  return list;
}

TEST(ToolbarsMenuTest, ListsTheToolbarsInComponentOrderThenTheLayoutMenu) {
  TToolbarForm form;
  form.show();
  // A floating toolbar still counts as visible and keeps its check mark, while the hidden one
  // below is listed without it.
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  form.Help->hide();
  QMenu item(&form);
  FillToolbarsMenu(&item, nullptr);
  EXPECT_EQ(Captions(item), Q({"Режим [v]", "Помощь", "Карта [v]", "-", "&Раскладка"}));
  QMenu* layout = item.actions().back()->menu();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(Captions(*layout), Q({"По у&молчанию", "-", "В&ыключить все", "&Включить все"}));

  // Filled again, the items are replaced rather than added; a disabled toolbar
  // is not listed and one named "ToolbarMenu" is listed but cannot be chosen.
  form.Mode->setEnabled(false);
  // The odd case shows that the name is compared without regard to case. The toolbar is still
  // hidden from above, hence no check mark beside [off].
  form.Help->setObjectName(QStringLiteral("toolbarMENU"));
  FillToolbarsMenu(&item, nullptr);
  EXPECT_EQ(Captions(item), Q({"Помощь [off]", "Карта [v]", "-", "&Раскладка"}));
}

TEST(ToolbarsMenuTest, TheLayoutItemsTakeTheWindowsImages) {
  TToolbarForm form;
  form.show();
  std::vector<int> asked;
  // The four numbers after the function are image indexes; filling the menu must ask for each
  // once, in this order.
  ToolbarsMenuImages() = {[&](int Index) {
                            asked.push_back(Index);
                            return QIcon();
                          },
                          18, 21, 20, 19};
  QMenu item(&form);
  FillToolbarsMenu(&item, nullptr);
  EXPECT_EQ(asked, (std::vector<int>{18, 21, 20, 19}));
  // The function holds a reference to the local `asked`, so it must be removed from the shared
  // settings before the test returns.
  ToolbarsMenuImages() = {};
}

TEST(ToolbarsMenuTest, ThePopupShowsTheToolbarUnderThePointerBold) {
  TToolbarForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QMenu* popup = ToolbarPopupMenu();
  ASSERT_EQ(form.Map->PopupMenu, popup);
  const struct {
    const char* Name;
    QWidget* Target;
    QPoint At;
    // At is in the target's own coordinates and is mapped to the screen when the event is built.
    // On the bar, x = 600 lies to the right of the last toolbar, which starts at 330.
    QStringList Expected;
  } cases[] = {
      {"on a toolbar", form.Map, {30, 10}, Q({"Режим [v]", "Помощь [v]", "Карта [v] [bold]", "-", "&Раскладка"})},
      {"on the empty bar", form.Bar, {600, 10}, Q({"Режим [v]", "Помощь [v]", "Карта [v]", "-", "&Раскладка"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QContextMenuEvent event(QContextMenuEvent::Mouse, c.At, c.Target->mapToGlobal(c.At));
    // sendEvent returns after the event is handled, so the pop-up can be read at once. It is
    // hidden afterwards because both cases share the one menu.
    QApplication::sendEvent(c.Target, &event);
    EXPECT_EQ(Captions(*popup), c.Expected);
    popup->hide();
  }
}

TEST(ToolbarsMenuTest, ChoosingAToolbarSwitchesItAndTheLayoutCommandsReachTheSet) {
  TToolbarForm form;
  form.show();
  QMenu item(&form);
  FillToolbarsMenu(&item, nullptr);
  item.actions()[2]->trigger();  // "Карта"
  EXPECT_TRUE(form.Map->isHidden());
  // Filling replaces the actions, so the item is looked up anew by its index. Index 2 is "Карта"
  // in component order, and showing it again must bring it back to its old place.
  FillToolbarsMenu(&item, nullptr);
  item.actions()[2]->trigger();
  EXPECT_TRUE(form.Map->isVisible());
  EXPECT_EQ(form.Map->pos(), QPoint(178, 2));

  // Taken after the last filling, so the pointers stay valid below. Index 1 is the separator,
  // which is why the commands are 0, 2 and 3.
  const QList<QAction*> layout = item.actions().back()->menu()->actions();
  layout[2]->trigger();  // all off
  EXPECT_TRUE(form.Mode->isHidden() && form.Help->isHidden() && form.Map->isHidden());
  layout[3]->trigger();  // all on
  EXPECT_TRUE(form.Mode->isVisible() && form.Help->isVisible() && form.Map->isVisible());
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  layout[0]->trigger();  // default layout
  EXPECT_FALSE(form.Map->Floating());
}

TEST(ToolbarsMenuTest, AWindowWithoutVisibleControlBarGetsAnEmptyMenu) {
  TToolbarForm form;
  form.Bar->hide();
  QMenu item(&form);
  // An item put in beforehand proves that the menu is emptied and not just left unfilled.
  item.addAction(QStringLiteral("placeholder"));
  FillToolbarsMenu(&item, nullptr);
  EXPECT_TRUE(item.actions().isEmpty());
}

}  // namespace
}  // namespace orvix::test
