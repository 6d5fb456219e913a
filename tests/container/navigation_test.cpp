/*
 * Drives the zoom-in, zoom-out and pan modes of a container with simulated mouse and key input,
 * and checks the scale, origin and history that result. The fixture opens a 400 by 300 window at
 * full extent; a test then activates a mode and presses a button. A press may start a loop that
 * returns when the gesture is over, so the steps to take inside it are queued before the press.
 * Expected positions are taken from the old view first, because the same pixel stands for another
 * map point afterwards.
 */
#include <gtest/gtest.h>

#include "container/standard_modes.h"
#include "container_fixture.h"
#include "input_driver.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;
using testing::TInputDriver;

class NavigationTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(400, 300);
    C->ZoomToFullExtent(TZoomMode::zmNone);
    DrainRefresher();
  }
  template <class T>
  void Activate() {
    C->SetMode(&ModeClassOf<T>(), 0, -1, -1);
  }
  // A left press at From, the steps inside whatever loop it starts, and
  // checks that no loop was left running.
  void LeftPress(QPoint From, const std::function<void(TInputDriver&)>& Steps) {
    TInputDriver input(*C);
    // Queued ahead of Press, which may not return until the loop it starts has ended; queued
    // later, the steps would come too late to feed that loop.
    input.Then([&] { Steps(input); });
    input.Press(Qt::LeftButton, From);
    EXPECT_FALSE(input.WatchdogFired());
    EXPECT_FALSE(C->IsTracking());
    EXPECT_FALSE(C->IsDragging());
  }
};

TEST_F(NavigationTest, AClickInZoomInModeZoomsOneStepAboutThePointer) {
  Activate<TContainerModeZoomIn>();
  const double scale = C->ViewScale();
  const TFlatPoint under = C->ScreenToFlat({120, 90});
  LeftPress({120, 90}, [](TInputDriver& input) { input.Release(Qt::LeftButton, {120, 90}); });
  EXPECT_NEAR(C->ViewScale(), scale * 1.25, 1e-9);
  const TFlatPoint now = C->ScreenToFlat({120, 90});
  // The tolerance is one screen pixel in map units at the new scale.
  EXPECT_NEAR(now.X, under.X, 1 / C->ViewScale());
  EXPECT_NEAR(now.Y, under.Y, 1 / C->ViewScale());
}

// The press at 50,50 opens a frame and the mouse then moves to 200,150. Esc drops the frame but
// not the zoom, and the fixed point is where the mouse is, not where it was pressed.
TEST_F(NavigationTest, EscDuringAFrameStillZoomsOneStepAtTheMouse) {
  Activate<TContainerModeZoomIn>();
  const double scale = C->ViewScale();
  const TFlatPoint under = C->ScreenToFlat({200, 150});
  LeftPress({50, 50}, [](TInputDriver& input) {
    input.Move({200, 150});
    input.Key(Qt::Key_Escape);
  });
  EXPECT_NEAR(C->ViewScale(), scale * 1.25, 1e-9);
  EXPECT_NEAR(C->ScreenToFlat({200, 150}).X, under.X, 1 / C->ViewScale());
}

TEST_F(NavigationTest, ADraggedFrameFillsTheWindow) {
  Activate<TContainerModeZoomIn>();
  // The frame keeps the client's proportion (less the 4-pixel allowance)
  // and opens in the direction of the drag.
  const struct {
    QPoint From, To;
    TRect Frame;  // the frame that was drawn, in pixels of the old view
  } cases[] = {
      {{50, 50}, {250, 200}, {50, 50, 251, 200}},    // too narrow: widened
      {{300, 250}, {100, 200}, {100, 101, 300, 250}},  // up-left, too flat: heightened
      {{300, 50}, {100, 200}, {99, 50, 300, 200}},     // down-left: widened to the left
  };
  for (const auto& c : cases) {
    C->ZoomToFullExtent(TZoomMode::zmNone);
    const double scale = C->ViewScale();
    // Converted while the old view still stands; after the zoom the same pixels would give a
    // different map rectangle.
    const TFlatRect frame = C->ScreenRectToFlat(c.Frame);
    LeftPress(c.From, [&](TInputDriver& input) {
      input.Move({(c.From.x() + c.To.x()) / 2, (c.From.y() + c.To.y()) / 2});
      input.Move(c.To);
      input.Release(Qt::LeftButton, c.To);
    });
    const TFlatRect view = C->GetViewRect();
    // The tighter direction decides: a frame of 201 by 150 gives min(400 / 201, 300 / 150) = 1.99.
    // The window then shows slightly more than the frame in the other direction, so centres are
    // compared below instead of edges.
    const double fit = std::min(400.0 / (c.Frame.Right - c.Frame.Left), 300.0 / (c.Frame.Bottom - c.Frame.Top));
    EXPECT_NEAR(C->ViewScale(), scale * fit, scale * fit * 1e-9) << c.To.x();
    EXPECT_NEAR((view.Left + view.Right) / 2, (frame.Left + frame.Right) / 2, 1e-9);
    EXPECT_NEAR((view.Top + view.Bottom) / 2, (frame.Top + frame.Bottom) / 2, 1e-9);
  }
}

TEST_F(NavigationTest, ZoomOutShrinksTheViewIntoTheFrame) {
  Activate<TContainerModeZoomOut>();
  const double scale = C->ViewScale();
  const TFlatPoint oldCorner = C->ViewOrigin();
  LeftPress({100, 75}, [](TInputDriver& input) {
    input.Move({300, 225});
    input.Release(Qt::LeftButton, {300, 225});
  });
  // The frame drawn was 201 pixels wide: the old picture now fills it.
  EXPECT_NEAR(C->ViewScale(), scale * 201 / 400, 1e-12);
  // The old top-left corner of the window must land on the top-left corner of the frame.
  const TPoint corner = C->FlatToScreen(oldCorner);
  EXPECT_EQ(corner, (TPoint{100, 75}));
  // A click zooms out one step instead.
  LeftPress({100, 75}, [](TInputDriver& input) { input.Release(Qt::LeftButton, {100, 75}); });
  EXPECT_NEAR(C->ViewScale(), scale * 201 / 400 / 1.25, 1e-12);
}

TEST_F(NavigationTest, ZoomInAtTheLargestScaleDoesNothing) {
  Activate<TContainerModeZoomIn>();
  const double limit = C->ViewScale();
  // The handler changes the scale through its reference, so the step to 1.25 times the limit is
  // cut back to the current scale and there is nothing to zoom.
  C->OnValidateScale = [limit](TCustomContainer&, double& S) { S = std::min(S, limit); };
  const TFlatPoint origin = C->ViewOrigin();
  TInputDriver input(*C);
  input.Press(Qt::LeftButton, {50, 50});  // no tracking starts: nothing to feed
  input.Release(Qt::LeftButton, {50, 50});
  EXPECT_FALSE(input.WatchdogFired());
  EXPECT_EQ(C->ViewOrigin(), origin);
  EXPECT_EQ(C->ViewScale(), limit);
}

TEST_F(NavigationTest, PanModeDragsWithTheLeftButton) {
  Activate<TContainerModePan>();
  const TFlatPoint origin = C->ViewOrigin();
  const int history = C->HistoryCount();
  LeftPress({200, 150}, [](TInputDriver& input) {
    input.Move({170, 150});
    input.Release(Qt::LeftButton, {170, 150});
  });
  // Dragging the picture 30 pixels to the left moves the origin 30 pixels' worth of map units to
  // the right.
  EXPECT_NEAR(C->ViewOrigin().X, origin.X + 30 / C->ViewScale(), 1e-9);
  EXPECT_EQ(C->ViewOrigin().Y, origin.Y);
  EXPECT_EQ(C->HistoryCount(), history + 1);
  EXPECT_EQ(C->CurrentCursor(), crPan);
  // A click without moving keeps the view and saves it, as it is not the
  // newest entry yet.
  LeftPress({200, 150}, [](TInputDriver& input) { input.Release(Qt::LeftButton, {200, 150}); });
  EXPECT_NEAR(C->ViewOrigin().X, origin.X + 30 / C->ViewScale(), 1e-9);
  EXPECT_EQ(C->HistoryCount(), history + 2);
}

TEST_F(NavigationTest, TheRightButtonIsNotTheModesInAnyOfThem) {
  for (const TModeClass* mode : {&ModeClassOf<TContainerModeZoomIn>(), &ModeClassOf<TContainerModeZoomOut>(),
                                 &ModeClassOf<TContainerModePan>()}) {
    C->SetMode(mode, 0, -1, -1);
    // Read anew for each mode, since the pan made under the previous one has already moved the
    // origin.
    const double scale = C->ViewScale();
    const TFlatPoint origin = C->ViewOrigin();
    TInputDriver input(*C);
    input.Then([&] {
      input.Move({90, 100});
      input.Release(Qt::RightButton, {90, 100});
    });
    input.Press(Qt::RightButton, {100, 100});
    EXPECT_EQ(C->ViewScale(), scale) << mode->Name;
    // The right button pans whichever mode is active: from x 100 to 90 the origin advances by 10
    // pixels in map units and the scale stays.
    EXPECT_NEAR(C->ViewOrigin().X, origin.X + 10 / scale, 1e-9) << mode->Name;
  }
}

}  // namespace
}  // namespace orvix
