// Hints show beside their controls: never over the status bar's panels, and
// not at all for the actions made without one.

#include "viewer/hint_rules.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "qt_test_support.h"
#include "toolbars/dockable_toolbar.h"
#include "viewer/main_window.h"

namespace orvix {
namespace {

TViewerStartup Startup() {
  TMapViewerData document;
  TMemoryStream out;
  document.SaveToStream(out);
  return test::StartupWith(out.TakeBytes());
}

TEST(HintRulesTest, AHintNeverHidesThePointersCoordinates) {
  TOrvixViewerForm form(Startup());
  form.resize(800, 600);
  form.show();
  form.MapViewerCursorPosChange({12.5, 7});
  const QString position = form.StatusPanels[0]->text();
  // What a menu item or a toolbar button under the pointer sends.
  QWidget* button = form.ToolbarMap->WidgetForAction(form.MapZoomIn);
  ASSERT_NE(button, nullptr);
  QStatusTipEvent tip(QString::fromUtf8("Увеличить сейчас"));
  QApplication::sendEvent(button, &tip);
  EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(form.StatusPanels[0]->isVisible());
  EXPECT_TRUE(form.StatusPanels[1]->isVisible());
  EXPECT_EQ(form.StatusPanels[0]->text(), position);
}

TEST(HintRulesTest, ActionsWithoutAHintShowNoneOnTheirButtons) {
  TOrvixViewerForm form(Startup());
  form.resize(800, 600);
  form.show();
  const struct {
    QAction* Action;
    bool Shown;
  } cases[] = {{form.MapLastView, false}, {form.MapZoomIn, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Action->text().toStdString());
    EXPECT_EQ(THintRules::HasHint(*c.Action), c.Shown);
    QWidget* button = form.ToolbarMap->WidgetForAction(c.Action);
    ASSERT_NE(button, nullptr);
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &help);
    // Qt would show the caption of an action without a hint.
    EXPECT_EQ(QToolTip::isVisible(), c.Shown);
    EXPECT_EQ(QToolTip::text(), c.Shown ? QString::fromUtf8("Увеличить сейчас") : QString());
  }
  QToolTip::hideText();
}

}  // namespace
}  // namespace orvix
