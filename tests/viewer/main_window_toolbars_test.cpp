// The main window's toolbars: their places and buttons, the View menu's
// toolbars item, and the layout kept from one run to the next.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "storage/registry.h"
#include "toolbars/dock_control_bar.h"
#include "toolbars/doc_toolbars.h"
#include "toolbars/dockable_toolbar.h"
#include "viewer/main_window.h"

namespace orvix {
namespace {

// A window without a map (its message caught): the toolbars do not depend on one.
TViewerStartup NoMap() {
  return {[] { return std::unique_ptr<TStream>(); }, [](const QString&, const std::string&) { return true; }};
}

class MainWindowToolbarsTest : public ::testing::Test {
protected:
  test::TMessageCatcher FMessages;
};

struct TMemoryToolbarStorage {
  TMemoryToolbarStorage() { ToolbarStorage() = {&Registry, "Software\\OrvixSoft\\OrvixViewer\\5.0\\"}; }
  ~TMemoryToolbarStorage() { ToolbarStorage() = {}; }
  TMemoryRegistry Registry;
};

TEST_F(MainWindowToolbarsTest, ThreeToolbarsAtTheirDeclaredPlaces) {
  TOrvixViewerForm form(NoMap());
  const struct {
    TDockableToolbar* Toolbar;
    const char* Name;
    const char* Caption;
    QPoint Place;
    int Buttons;
  } expected[] = {
      {form.ToolbarMode, "ToolBar", "Режим", {11, 2}, 6},
      {form.ToolbarMap, "ToolBar3", "Карта", {178, 2}, 7},
      // Declared at 330; the next-view and find buttons of the map toolbar move it right.
      {form.ToolbarHelp, "ToolBar2", "Помощь", {384, 2}, 2},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(e.Toolbar->objectName(), QString::fromLatin1(e.Name));
    EXPECT_EQ(e.Toolbar->Caption(), QString::fromUtf8(e.Caption));
    EXPECT_EQ(e.Toolbar->pos(), e.Place);
    EXPECT_EQ(e.Toolbar->parentWidget(), form.ControlBar);
    EXPECT_EQ(e.Toolbar->findChildren<QToolButton*>().size(), e.Buttons);
  }
  for (QToolButton* button : form.ToolbarMode->findChildren<QToolButton*>()) EXPECT_TRUE(button->isCheckable());
  EXPECT_EQ(form.ControlBar->height(), TDockControlBar::kRowHeight);
}

TEST_F(MainWindowToolbarsTest, TheViewMenuListsTheToolbars) {
  TOrvixViewerForm form(NoMap());
  form.show();
  QMenu* view = form.menuBar()->actions()[2]->menu();
  ASSERT_NE(view, nullptr);
  emit view->aboutToShow();
  QMenu* toolbars = view->actions()[0]->menu();
  ASSERT_NE(toolbars, nullptr);
  QStringList captions;
  for (QAction* a : toolbars->actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(captions.join(QLatin1Char(',')), QString::fromUtf8("Режим,Помощь,Карта,-,&Раскладка"));
}

TEST_F(MainWindowToolbarsTest, AHiddenToolbarStaysHiddenAtTheNextStart) {
  TMemoryToolbarStorage storage;
  {
    TOrvixViewerForm form(NoMap());
    SetToolbarVisible(form.ToolbarHelp, false);
  }
  const auto stored = storage.Registry.ReadBinary(
      TRegistryScope::User, "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm", "Toolbar_Configuration");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), 101u);
  TOrvixViewerForm form(NoMap());
  EXPECT_TRUE(form.ToolbarHelp->isHidden());
  EXPECT_FALSE(form.ToolbarMap->isHidden());
  // A damaged value is ignored: the window starts with its declared toolbars.
  storage.Registry.WriteBinary(TRegistryScope::User,
                               "Software\\OrvixSoft\\OrvixViewer\\5.0\\Forms\\TOrvixViewerForm",
                               "Toolbar_Configuration", {10, 0, 0, 0, 3});
  TOrvixViewerForm fresh(NoMap());
  EXPECT_FALSE(fresh.ToolbarHelp->isHidden());
}

}  // namespace
}  // namespace orvix
