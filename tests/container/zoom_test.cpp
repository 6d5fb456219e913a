/*
 * Checks how the container's view and its kept picture follow zooms, pans, the wheel, the history
 * and the animation. The view is an origin, the map point at the window's top-left corner with Y
 * growing upwards, and a scale in pixels per map unit. Most tests set a known view, make one
 * change and compare the result with worked numbers. Tests of the picture call DrainRefresher
 * first, because a pan reuses only a finished picture, and then hold the reused picture against a
 * full redraw.
 */
#include <cmath>
#include <limits>

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "container/zoom_animation.h"
#include "container_fixture.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;

class ZoomTest : public ContainerTest {
protected:
  // The tolerance for the scale is relative, so it suits small and large scales alike; the origin
  // is compared in absolute map units.
  void ExpectView(TFlatPoint Origin, double Scale) {
    EXPECT_NEAR(C->ViewScale(), Scale, 1e-9 * Scale);
    EXPECT_NEAR(C->ViewOrigin().X, Origin.X, 1e-9);
    EXPECT_NEAR(C->ViewOrigin().Y, Origin.Y, 1e-9);
  }
};

// The scale is held between 1e-33 and 1e33; zero, negative values and NaN all end at the lower
// limit.
TEST_F(ZoomTest, SettingTheScaleValidatesAndNotifiesOnce) {
  MakeContainer();
  int changes = 0;
  C->OnScaleChange = [&](TCustomContainer&) { ++changes; };
  const struct {
    double Set, Stored;
  } cases[] = {{0, 1e-33}, {1e40, 1e33}, {1e33, 1e33}, {-5, 1e-33}, {2, 2}, {std::nan(""), 1e-33}};
  int expected = 0;
  for (const auto& c : cases) {
    const double before = C->ViewScale();
    C->SetViewScale(c.Set);
    EXPECT_EQ(C->ViewScale(), c.Stored) << c.Set;
    // The third case sets the 1e33 that is already stored, so it must not notify.
    if (c.Stored != before) ++expected;
    EXPECT_EQ(changes, expected) << c.Set;
  }
  EXPECT_EQ(C->ViewOrigin(), (TFlatPoint{0, 0}));  // scales about the top-left corner
  // The hook changes the scale through its reference, and what it leaves is what gets stored: 50
  // becomes 10.
  C->OnValidateScale = [](TCustomContainer&, double& s) { s = std::min(s, 10.0); };
  C->SetViewScale(50);
  EXPECT_EQ(C->ViewScale(), 10);
}

TEST_F(ZoomTest, FullExtentFillsTheLimitingDimension) {
  MakeContainer(400, 300);
  C->ZoomToFullExtent(TZoomMode::zmAnimated);
  // The width decides: 400 pixels for 1000 map units give 0.4. The window is then 300 / 0.4 = 750
  // units high, centred on Y 250, so the top is at 250 + 375 = 625 and the bottom at -125.
  ExpectView({0, 625}, 0.4);
  const TFlatRect v = C->GetViewRect();
  EXPECT_NEAR(v.Right, 1000, 1e-9);
  EXPECT_NEAR(v.Bottom, -125, 1e-9);
}

// A rectangle that gives no usable view must leave the current one alone, so the same view is
// expected again after every later call.
TEST_F(ZoomTest, DegenerateRectangles) {
  MakeContainer(400, 300);
  C->ZoomToRect({5, 5, 5, 5}, TZoomMode::zmNone);  // a point: no view
  ExpectView({0, 0}, 1);
  C->ZoomToRect({10, 100, 10, 0}, TZoomMode::zmNone);  // a vertical line becomes 0.2 wide
  // The height decides: 300 pixels for 100 units give 3. The line's middle {10, 50} goes to the
  // window's centre, 200 / 3 units from the left edge and 150 / 3 from the top.
  ExpectView({10 - 400 / 2.0 / 3, 50 + 150 / 3.0}, 3);
  C->Extent = {20, 20, 20, 20};
  C->ZoomToFullExtent(TZoomMode::zmNone);
  ExpectView({10 - 400 / 2.0 / 3, 50 + 150 / 3.0}, 3);
  C->ZoomToRect(EmptyFlatRect, TZoomMode::zmNone);
  ExpectView({10 - 400 / 2.0 / 3, 50 + 150 / 3.0}, 3);
  // Values a damaged map might give leave the view alone.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  // The last rectangle has finite sides, but its height of 2e308 overflows a double to infinity.
  for (const TFlatRect r : {TFlatRect{-inf, inf, inf, -inf}, TFlatRect{nan, 10, 10, 0},
                            TFlatRect{0, 1e308, 1e308, -1e308}}) {
    C->ZoomToRect(r, TZoomMode::zmNone);
    ExpectView({10 - 400 / 2.0 / 3, 50 + 150 / 3.0}, 3);
  }
  C->CenterOn({nan, 0}, TZoomMode::zmNone, 2);
  C->SetView({0, inf}, TZoomMode::zmNone, 2);
  ExpectView({10 - 400 / 2.0 / 3, 50 + 150 / 3.0}, 3);
  C->Extent = {-inf, inf, inf, -inf};
  C->UpdateScrollBars();
  // With an infinite extent the bar must still come out with a finite page.
  EXPECT_EQ(C->ScrollBarState(true).Page, 16000);
}

// A coarse step multiplies or divides the scale by 1.25 and a fine one by 1.1. Without a point the
// centre of the window stays fixed, with one the map under that pixel does.
TEST_F(ZoomTest, StepsAboutTheCentreAndAboutAPoint) {
  MakeContainer(400, 300);
  const struct {
    bool In, Fine;
    double Scale;
  } centre[] = {{true, false, 2.5}, {true, true, 2.2}, {false, false, 1.6}, {false, true, 2 / 1.1}};
  for (const auto& c : centre) {
    // Set anew for each case, so that every step starts from scale 2 and the factors do not pile
    // up.
    C->CenterOn({500, 250}, TZoomMode::zmNone, 2);
    if (c.In)
      C->ZoomInStep(std::nullopt, TZoomMode::zmNone, c.Fine);
    else
      C->ZoomOutStep(std::nullopt, TZoomMode::zmNone, c.Fine);
    EXPECT_NEAR(C->ViewScale(), c.Scale, 1e-12);
    EXPECT_NEAR(C->GetViewCenter().X, 500, 1e-9);
    EXPECT_NEAR(C->GetViewCenter().Y, 250, 1e-9);
  }
  // Includes two opposite corners of the window, where an error in the fixed point would show
  // most.
  for (const TPoint p : {TPoint{100, 80}, TPoint{0, 0}, TPoint{399, 299}, TPoint{350, 20}}) {
    for (bool in : {true, false}) {
      C->CenterOn({500, 250}, TZoomMode::zmNone, 2);
      const TFlatPoint before = C->ScreenToFlat(p);
      if (in)
        C->ZoomInStep(p, TZoomMode::zmNone, false);
      else
        C->ZoomOutStep(p, TZoomMode::zmNone, true);
      const TFlatPoint after = C->ScreenToFlat(p);
      EXPECT_NEAR(after.X, before.X, 1e-9) << p.X << "," << p.Y;
      EXPECT_NEAR(after.Y, before.Y, 1e-9) << p.X << "," << p.Y;
      // Zooming in uses the coarse step here and zooming out the fine one, hence 2.5 and 2 / 1.1.
      EXPECT_NEAR(C->ViewScale(), in ? 2.5 : 2 / 1.1, 1e-9);
    }
  }
}

TEST_F(ZoomTest, ValidationHookKeepsTheMapCentredAtTheMinimum) {
  MakeContainer(400, 300);
  C->OnValidateScale = [](TCustomContainer&, double& s) { s = std::max(s, 1.0); };
  C->ZoomToFullExtent(TZoomMode::zmAnimated);
  // The hook raises the fitting scale of 0.4 to 1. The map's centre {500, 250} must stay in the
  // middle, so the origin is {500 - 200, 250 + 150}.
  ExpectView({300, 400}, 1);
}

TEST_F(ZoomTest, HistoryIsBoundedAndWalksBack) {
  MakeContainer(400, 300);
  EXPECT_EQ(C->LastSavedView(), nullptr);
  // Each zoom saves the view it leaves. The 129 saved scales are 1.00 to 2.28; the limit of 128
  // drops the oldest, so 1.01 to 2.28 remain and the current scale is 2.29.
  for (int i = 1; i <= 129; ++i) C->ZoomToScale(TZoomMode::zmNone, 1 + i * 0.01);
  EXPECT_EQ(C->HistoryCount(), 128);
  EXPECT_NEAR(C->LastSavedView()->Scale, 2.28, 1e-12);
  C->PreviousView();
  C->PreviousView();
  EXPECT_NEAR(C->ViewScale(), 2.27, 1e-12);  // the view before the last two changes
  EXPECT_EQ(C->HistoryCount(), 126);
  for (int i = 0; i < 126; ++i) C->PreviousView();
  EXPECT_EQ(C->HistoryCount(), 0);
  EXPECT_EQ(C->LastSavedView(), nullptr);
  EXPECT_NEAR(C->ViewScale(), 1.01, 1e-12);  // the oldest kept entry
  // With an empty history this does nothing.
  C->PreviousView();
  EXPECT_NEAR(C->ViewScale(), 1.01, 1e-12);
  // An unchanged view saves nothing.
  C->ZoomToScale(TZoomMode::zmNone, 1.01);
  C->PushView();
  C->PushView();
  // Three calls on the same view leave a single entry, because a view equal to the last saved one
  // is not saved again.
  EXPECT_EQ(C->HistoryCount(), 1);
}

// The reverse of zooming to a frame: what filled the 400 x 300 window must fit the 200 x 150
// frame, so the scale halves.
TEST_F(ZoomTest, ZoomOutFrameShrinksThePictureIntoTheFrame) {
  MakeContainer(400, 300);
  C->SetView({0, 500}, TZoomMode::zmNone, 1);
  const TFlatRect oldView = C->GetViewRect();
  const TRect frame{100, 75, 300, 225};
  C->ZoomOutToFrame(C->ScreenRectToFlat(frame));
  EXPECT_NEAR(C->ViewScale(), 0.5, 1e-12);
  EXPECT_EQ(C->FlatRectToScreen(oldView), frame);
  EXPECT_TRUE(C->CanScaleBy(1.001));
  C->OnValidateScale = [](TCustomContainer&, double& s) { s = std::min(s, 0.5); };
  // CanScaleBy takes the hook into account: 0.5 * 1.001 would be cut back to 0.5, so no further
  // zoom in is possible, while a smaller scale passes.
  EXPECT_FALSE(C->CanScaleBy(1.001));
  EXPECT_TRUE(C->CanScaleBy(0.999));
}

TEST_F(ZoomTest, DragEndMovesTheOriginAndSavesTheView) {
  MakeContainer(400, 300);
  C->SetView({0, 500}, TZoomMode::zmNone, 2);
  // The picture must be complete before the pixel is read, as the same pixel is looked up after
  // the drag.
  DrainRefresher();
  const int history = C->HistoryCount();
  const QRgb moved = C->GetContentBitmap().pixel(130, 40);
  C->FinishDragPan({30, 0});
  // An offset of 30 pixels at scale 2 is 15 map units. The pixel from x 130 is then found at x
  // 100.
  ExpectView({15, 500}, 2);
  EXPECT_EQ(C->HistoryCount(), history + 1);
  EXPECT_EQ(C->GetContentBitmap().pixel(100, 40), moved);
}

TEST_F(ZoomTest, DragEndsDrawOnlyTheUncoveredStripsAsAFreshPictureHasThem) {
  MakeContainer(400, 300);  // bitmap 448 x 320
  // A positive X offset moves the picture left and bares the right edge: 448 - 30 = 418. A
  // negative Y offset moves it down and bares the top. With both, the horizontal strip is drawn
  // first, as in 320 - 20 = 300 for {30, 20}.
  const struct {
    TPoint Offset;
    TRect FirstStrip;  // what is drawn first; a second strip waits for it
  } drags[] = {{{30, 0}, {418, 0, 448, 320}},
               {{0, -20}, {0, 0, 448, 20}},
               {{30, 20}, {0, 300, 448, 320}},
               {{-25, -15}, {0, 0, 448, 15}}};
  for (const auto& d : drags) {
    SCOPED_TRACE(::testing::PrintToString(std::pair{d.Offset.X, d.Offset.Y}));
    C->SetView({0, 500}, TZoomMode::zmNone, 1);
    C->InvalidateAll(true, false);
    DrainRefresher();
    C->FinishDragPan(d.Offset);
    // Read before DrainRefresher, which draws the strips and so uses up the dirty area.
    EXPECT_EQ(C->DirtyRect(), d.FirstStrip);
    DrainRefresher();
    // copy makes an image of its own, which the full redraw below can't change. Only the visible
    // 400 x 300 part is compared.
    const QImage panned = C->GetContentBitmap().copy(0, 0, 400, 300);
    C->InvalidateAll(true, false);
    DrainRefresher();
    EXPECT_EQ(C->GetContentBitmap().copy(0, 0, 400, 300), panned);
  }
}

TEST_F(ZoomTest, PurePansKeepThePictureAndRedrawOnlyTheStrip) {
  MakeContainer(400, 300);  // bitmap 448 x 320
  // DY counts upwards, against the pixel rows: -10 moves the view south and bares the bottom rows
  // 310 to 320.
  const struct {
    int DX, DY;
    TRect Dirty;
    bool Shifted;  // the picture moved by the pan rather than redrawn
  } pans[] = {{20, 0, {428, 0, 448, 320}, true},   // the view moves east, the picture left
              {0, -10, {0, 310, 448, 320}, true},  // south: the picture moves up
              {0, 10, {0, 0, 448, 10}, true},
              {5, 5, {0, 0, 448, 320}, false}};  // diagonal pans redraw everything
  for (const auto& p : pans) {
    SCOPED_TRACE(::testing::PrintToString(std::pair{p.DX, p.DY}));
    C->SetView({0, 500}, TZoomMode::zmNone, 1);
    C->InvalidateAll(true, false);
    DrainRefresher();
    const QImage before = C->GetContentBitmap().copy();
    TPoint offset;
    C->PanBy(&offset, TZoomMode::zmNone, p.DX, p.DY);
    EXPECT_EQ(offset, (TPoint{p.DX, p.DY}));
    EXPECT_EQ(C->DirtyRect(), p.Dirty);
    if (p.Shifted) {
      // Checked before the redraw, so the match can only come from shifting the old picture. For
      // DX 20 the pixel at x 100 was at x 120 before.
      EXPECT_EQ(C->GetContentBitmap().pixel(100, 50), before.pixel(100 + p.DX, 50 - p.DY));
    }
    DrainRefresher();
    // What the strip redraw produces is the same as a full redraw.
    const QImage panned = C->GetContentBitmap().copy(0, 0, 400, 300);
    C->InvalidateAll(true, false);
    DrainRefresher();
    EXPECT_EQ(C->GetContentBitmap().copy(0, 0, 400, 300), panned);
  }
  // A pan over an unfinished picture redraws everything.
  C->PanBy(nullptr, TZoomMode::zmNone, 5, 5);
  // Alone this pan would leave just the strip from x 443 to 448 dirty. The diagonal pan before it
  // has not been redrawn, so there is no finished picture to shift.
  C->PanBy(nullptr, TZoomMode::zmNone, 5, 0);
  EXPECT_EQ(C->DirtyRect(), (TRect{0, 0, 448, 320}));
}

TEST_F(ZoomTest, WheelZoomsAboutThePointerAndPansWithKeys) {
  MakeContainer(400, 300);
  // Fixed here because it is a desktop setting and would otherwise differ between machines.
  QApplication::setWheelScrollLines(3);
  ZoomAnimation().Style = TZoomAnimationStyle::zsStretch;
  ZoomAnimation().Duration = 3000;  // would be noticed if a wheel step animated
  const QPoint pixel(100, 80);
  // WheelStep takes the pointer in global coordinates, while the checks use the viewport pixel
  // {100, 80}.
  const QPoint screen = C->viewport()->mapToGlobal(pixel);
  const TPoint at{screen.x(), screen.y()};
  C->SetView({0, 500}, TZoomMode::zmNone, 1);
  DrainRefresher();
  const TFlatPoint under = C->ScreenToFlat({100, 80});
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(C->WheelStep(0, at, true));
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_NEAR(C->ViewScale(), 1 / 1.1, 1e-12);
  EXPECT_NEAR(C->ScreenToFlat({100, 80}).X, under.X, 1e-9);
  EXPECT_NEAR(C->ScreenToFlat({100, 80}).Y, under.Y, 1e-9);
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;

  // At scale 1 the window is 300 units high, so 2 / 15 of it is a move of 40 units, sideways too.
  // Alt, or Shift with Ctrl, moves nothing, yet WheelStep still returns true.
  const struct {
    TShiftState Shift;
    bool Down;
    double DX, DY;  // in visible heights
  } pans[] = {{ssShift, true, 0, 2.0 / 15},  {ssShift, false, 0, -2.0 / 15},
              {ssCtrl, true, -2.0 / 15, 0},  {ssCtrl, false, 2.0 / 15, 0},
              {ssAlt, true, 0, 0},           {ssShift | ssCtrl, false, 0, 0}};
  for (const auto& p : pans) {
    C->SetView({0, 500}, TZoomMode::zmNone, 1);
    const TFlatRect v = C->GetViewRect();
    const double h = v.Top - v.Bottom;
    EXPECT_TRUE(C->WheelStep(p.Shift, at, p.Down));
    EXPECT_NEAR(C->ViewScale(), 1, 1e-12);
    EXPECT_NEAR(C->GetViewRect().Left, v.Left + p.DX * h, 1e-9) << int(p.Shift) << p.Down;
    EXPECT_NEAR(C->GetViewRect().Top, v.Top + p.DY * h, 1e-9) << int(p.Shift) << p.Down;
  }
}

TEST_F(ZoomTest, AnimationStretchesTheOldPictureIntoPlace) {
  MakeContainer(400, 300);
  C->SetView({0, 500}, TZoomMode::zmNone, 0.5);
  DrainRefresher();
  ZoomAnimation().Style = TZoomAnimationStyle::zsStretch;
  ZoomAnimation().Duration = 80;
  QElapsedTimer clock;
  clock.start();
  C->ZoomToScale(TZoomMode::zmAnimated, 1);
  // The zoom returns only after its animation has run, so the clock covers the full duration.
  EXPECT_GE(clock.elapsed(), 80);
  // Before anything is redrawn the window shows the old picture enlarged
  // into the new view: cell centres have their colours.
  const QImage shot = C->viewport()->grab().toImage();
  for (const TFlatPoint f : {TFlatPoint{325, 325}, TFlatPoint{475, 175}, TFlatPoint{525, 275}}) {
    const TPoint p = C->FlatToScreen(f);
    EXPECT_EQ(QColor(shot.pixel(p.X, p.Y)), C->ExpectedColorAt(f)) << f.X << "," << f.Y;
  }
  // Quick changes do not animate while the quick divisor is 0.
  DrainRefresher();
  clock.restart();
  C->ZoomToScale(TZoomMode::zmQuick, 2);
  EXPECT_LT(clock.elapsed(), 80);
}

// AnimateZoom is called directly and the view does not change, so any differing pixel would be a
// remnant of the frame.
TEST_F(ZoomTest, InvertedFrameAnimationLeavesThePictureAsItWas) {
  MakeContainer(200, 150);
  const QImage before = C->viewport()->grab().toImage();
  ZoomAnimation().Style = TZoomAnimationStyle::zsInvertedFrame;
  ZoomAnimation().Duration = 60;
  C->AnimateZoom({0, 0, 200, 150}, {50, 40, 100, 80}, false, Qt::white, {0, 0, 200, 150},
                 C->GetContentBitmap());
  EXPECT_EQ(C->viewport()->grab().toImage(), before);
}

}  // namespace
}  // namespace orvix
