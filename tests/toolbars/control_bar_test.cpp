// The control bar: which toolbars dock in it, how wide its bands are, and
// dragging a toolbar out to float and back with the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include "toolbar_fixture.h"
#include "toolbars/floating_tool_window.h"

namespace orvix::test {
namespace {

TEST(ControlBarTest, DocksOnlyTheDockableToolbarsOfItsOwnWindow) {
  TToolbarForm form;
  TToolbarForm otherWindow;
  QWidget plain(&form);
  struct TCase {
    const char* Name;
    QWidget* Source;
    bool Accept;
  } cases[] = {
      {"own toolbar", form.Map, true},
      {"own toolbar while floating", form.Help, true},
      {"toolbar of another window", otherWindow.Map, false},
      {"another kind of control", &plain, false},
      {"nothing", nullptr, false},
  };
  form.Help->ManualFloat(QRect(300, 300, 1, 1));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    bool accept = !c.Accept;
    form.Bar->DoDockOver(c.Source, 20, 5, TDragState::Move, accept);
    EXPECT_EQ(accept, c.Accept);
  }
}

TEST(ControlBarTest, BandsAreAsWideAsTheirShownButtons) {
  TToolbarForm form;
  // Declared: 6 buttons and 2 separators; 5 and 3; 2 and 1.
  EXPECT_EQ(form.Mode->width(), 6 * 23 + 2 * 8);
  EXPECT_EQ(form.Map->width(), 5 * 23 + 3 * 8);
  EXPECT_EQ(form.Help->width(), 2 * 23 + 8);

  form.LastView->setVisible(false);  // the last button of "Карта"
  EXPECT_EQ(form.Map->width(), 4 * 23 + 3 * 8);

  QWidget empty;
  QMargins insets;
  int preferred = 77, rows = 1;
  form.Bar->GetControlInfo(&empty, insets, preferred, rows);
  EXPECT_EQ(preferred, 20);
  // While a layout is applied bands keep the size they have.
  form.Bar->ArrangeCount = 1;
  preferred = 77;
  form.Bar->GetControlInfo(form.Map, insets, preferred, rows);
  EXPECT_EQ(preferred, 77);
  form.Bar->ArrangeCount = 0;
}

// Drags with the left button from a point of one widget to a point of another.
void Drag(QWidget* From, QPoint Start, QWidget* To, QPoint End) {
  QTest::mousePress(From, Qt::LeftButton, {}, Start);
  const QPoint endInFrom = From->mapFromGlobal(To->mapToGlobal(End));
  QTest::mouseMove(From, Start + QPoint(10, 10));
  QTest::mouseMove(From, endInFrom);
  QTest::mouseRelease(From, Qt::LeftButton, {}, endInFrom);
}

TEST(ControlBarTest, AToolbarDraggedOutByItsGripFloatsAndDraggedBackByTheCaptionDocks) {
  TToolbarForm form;
  form.move(0, 0);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QPoint grip(form.Map->x() - 6, 12);
  Drag(form.Bar, grip, &form, QPoint(300, 150));
  ASSERT_TRUE(form.Map->Floating());
  TFloatingToolWindow* window = form.Map->FloatingWindow();
  EXPECT_TRUE(window->isVisible());
  // The pointer keeps its place on the toolbar.
  EXPECT_EQ(window->pos() + TFloatingToolWindow::ToolbarOffset(),
            form.mapToGlobal(QPoint(300, 150)) - QPoint(-6, 10));

  Drag(window, QPoint(20, 6), form.Bar, QPoint(420, 10));
  EXPECT_FALSE(form.Map->Floating());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(form.Map->parentWidget(), form.Bar);
  EXPECT_EQ(form.Map->y(), 2);
  EXPECT_GT(form.Map->x(), form.Help->x());
}

TEST(ControlBarTest, ClosingTheFloatingWindowHidesTheToolbar) {
  TToolbarForm form;
  form.show();
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  TFloatingToolWindow* window = form.Map->FloatingWindow();
  ASSERT_TRUE(window->isVisible());
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() - 8, 8));
  EXPECT_TRUE(form.Map->isHidden());
  EXPECT_FALSE(window->isVisible());
  SetToolbarVisible(form.Map, true);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(form.Map->Floating());
}

TEST(ControlBarTest, AFloatingToolbarComesUpWithItsWindow) {
  TToolbarForm form;
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  EXPECT_FALSE(form.Map->FloatingWindow()->isVisible());
  form.show();
  EXPECT_TRUE(form.Map->FloatingWindow()->isVisible());
}

TEST(ControlBarTest, AFloatingWindowGoesWithItsToolbar) {
  TToolbarForm form;
  form.Map->ManualFloat(QRect(300, 300, 1, 1));
  form.Help->ManualFloat(QRect(400, 300, 1, 1));
  form.Help->ManualDock(form.Bar);
  QPointer<TFloatingToolWindow> floating = form.Map->FloatingWindow();
  QPointer<TFloatingToolWindow> docked = form.Help->FloatingWindow();
  delete form.Map;
  delete form.Help;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(floating.isNull());
  EXPECT_TRUE(docked.isNull());
  // The set finds the toolbars that are left.
  form.Toolbars->CaptureLayout();
  EXPECT_EQ(form.Toolbars->Count(), 1);
}

}  // namespace
}  // namespace orvix::test
