/*
 * Checks how a container keeps its picture in a bitmap, redraws invalid parts of it in steps and
 * copies it to the screen. Invalidating marks a rectangle and wakes the shared refresher; its
 * ticks run drawing steps until the content is complete, and painting the widget only copies the
 * result. The tests resize, invalidate and tick by hand, then compare pixels, call counts and the
 * pending rectangle. Since the refresher is shared, a test drains it before it measures anything.
 */
#include <chrono>
#include <thread>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include "container/refresher.h"
#include "container_fixture.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;
using testing::SetClientSize;

class PaintingTest : public ContainerTest {};

QColor PixelOf(const QImage& Image, int X, int Y) { return QColor(Image.pixel(X, Y)); }

// Each side is rounded up to a multiple of 64, so 100 x 30 needs 128 x 64. Small size changes then
// mostly keep the bitmap as it is.
TEST_F(PaintingTest, ContentBitmapGrowsInStepsOf64) {
  MakeContainer(100, 30);
  EXPECT_EQ(C->GetContentBitmap().size(), QSize(128, 64));
  const struct {
    int W, H;
    QSize Bitmap;
    bool Redraw;
  } steps[] = {
      {64, 64, {64, 64}, false},     // shrinking never redraws
      {70, 60, {128, 64}, true},     // past the step: full redraw
      {120, 64, {128, 64}, false},   // within the step: nothing changes
      {120, 65, {128, 128}, true},
      {1, 1, {64, 64}, false},
  };
  for (const auto& s : steps) {
    // Finishes earlier work first, so that the passes counted below belong to this resize alone.
    DrainRefresher();
    const int passes = C->Passes;
    SetClientSize(*C, s.W, s.H);
    EXPECT_EQ(C->GetContentBitmap().size(), s.Bitmap) << s.W << "x" << s.H;
    // Checked before draining: the resize only marks the content as incomplete, and the drawing
    // comes later from the refresher.
    EXPECT_EQ(!C->ContentComplete(), s.Redraw) << s.W << "x" << s.H;
    DrainRefresher();
    EXPECT_EQ(C->Passes - passes, s.Redraw ? 1 : 0) << s.W << "x" << s.H;
  }
}

TEST_F(PaintingTest, ShrinkingCutsThePendingRectangle) {
  MakeContainer(200, 200);  // bitmap 256 x 256
  C->InvalidateContent({10, 50, 200, 250}, true, false);
  SetClientSize(*C, 100, 100);  // bitmap 128 x 128
  // Right and bottom are cut from 200 and 250 to the new bitmap edge of 128, while the left and
  // top edges stay.
  EXPECT_EQ(C->DirtyRect(), (TRect{10, 50, 128, 128}));
  EXPECT_FALSE(C->ContentComplete());
  SetClientSize(*C, 200, 200);
  DrainRefresher();
  C->InvalidateContent({10, 150, 100, 250}, true, false);
  SetClientSize(*C, 100, 100);  // all that was pending is cut away
  // The rectangle began at row 150, below the new height of 128, so nothing is left to draw and
  // the content counts as complete again.
  EXPECT_EQ(C->DirtyRect(), EmptyPixelRect);
  EXPECT_TRUE(C->ContentComplete());
}

TEST_F(PaintingTest, GrowingKeepsThePictureAndRedrawsWithoutErase) {
  MakeContainer(60, 60);
  const QColor before = PixelOf(C->GetContentBitmap(), 30, 30);
  SetClientSize(*C, 70, 60);
  // Erasing first would make the picture flash away on each growth. The check runs before any
  // tick, so the pixel below is from the copied old picture and not from a redraw.
  EXPECT_FALSE(C->EraseOnRedraw());  // the complete picture is drawn over its copy
  EXPECT_EQ(PixelOf(C->GetContentBitmap(), 30, 30), before);
}

TEST_F(PaintingTest, InvalidationsMergeAndTheLastEraseFlagWins) {
  MakeContainer(200, 100);
  C->InvalidateContent({10, 10, 20, 20}, true, false);
  C->InvalidateContent({50, 5, 60, 15}, false, false);
  // The result is the bounding box of both rectangles, which also takes in the area between them.
  EXPECT_EQ(C->DirtyRect(), (TRect{10, 5, 60, 20}));
  EXPECT_FALSE(C->EraseOnRedraw());
  EXPECT_FALSE(C->ContentStarted());
  // Parts outside the bitmap are cut off.
  C->InvalidateContent({-5, -5, 1000, 12}, true, false);
  // Clipped to the bitmap, which is 256 wide for a 200 pixel window, and not to the window. The
  // new part {0, 0, 256, 12} joined with {10, 5, 60, 20} gives this rectangle.
  EXPECT_EQ(C->DirtyRect(), (TRect{0, 0, 256, 20}));
  EXPECT_TRUE(C->EraseOnRedraw());
  DrainRefresher();
  EXPECT_EQ(C->DirtyRect(), EmptyPixelRect);
  EXPECT_TRUE(C->ContentComplete());
}

TEST_F(PaintingTest, InvalidatingOutsideTheBitmapDoesNothing) {
  MakeContainer(200, 100);
  // Makes sure the refresher is idle beforehand; otherwise finding it idle afterwards would not
  // show that the calls below did nothing.
  ASSERT_FALSE(TRefresher::Instance().IsActive());
  C->InvalidateContent({300, 10, 400, 20}, true, true);
  C->InvalidateContent(EmptyPixelRect, true, true);
  EXPECT_FALSE(TRefresher::Instance().IsActive());
  EXPECT_TRUE(C->ContentComplete());
  EXPECT_EQ(C->DirtyRect(), EmptyPixelRect);
}

TEST_F(PaintingTest, NothingIsDrawnWhileInputIsPending) {
  MakeContainer(200, 100);
  C->InvalidateAll(true, false);
  InputPending = true;
  const int calls = C->DrawCalls;
  // Twenty ticks without a single drawing call: input goes first, however long it lasts. The
  // refresher stays active meanwhile, so the work is postponed and not dropped.
  for (int i = 0; i < 20; ++i) TRefresher::Instance().Tick();
  EXPECT_EQ(C->DrawCalls, calls);
  EXPECT_FALSE(C->ContentStarted());
  EXPECT_TRUE(TRefresher::Instance().IsActive());
  InputPending = false;
  TRefresher::Instance().Tick();
  EXPECT_TRUE(C->ContentComplete());
  EXPECT_FALSE(TRefresher::Instance().IsActive());
}

TEST_F(PaintingTest, ByDefaultInputCountsAsPendingRightAfterAnInputEvent) {
  MakeContainer(100, 80);
  TRefresher& refresher = TRefresher::Instance();
  // Removes the probe set by the fixture, so that the refresher's own rule is tested.
  refresher.SetInputProbe({});
  // Lets input events from before this point grow old enough not to count.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(refresher.InputPending());
  // Taken before sending, so the time measured below is never shorter than the real age of the
  // event.
  const int64_t sent = TickCount();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(C.get(), &key);
  const bool pending = refresher.InputPending();
  if (TickCount() - sent < 5) {  // unless this thread was held up
    EXPECT_TRUE(pending);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(refresher.InputPending());
}

// Fails on every drawing step.
class TFailingContainer : public TPatternContainer {
public:
  bool DrawContent(QPainter&, const TRect&, TDeadline) override { throw EOrvixError("сбой"); }
};

TEST_F(PaintingTest, AFailingContainerDoesNotStopTheOthers) {
  TFailingContainer failing;
  // Shown first, so it comes before the other container in the refresher's list and its exception
  // could cut off the rest of the tick.
  failing.show();
  MakeContainer(200, 100);  // registered after the failing one
  // Drops what was reported during set-up; the counts below are for the ticks alone.
  Reported.clear();
  failing.InvalidateAll(true, false);
  C->InvalidateAll(true, false);
  TRefresher::Instance().Tick();
  EXPECT_TRUE(C->ContentComplete());
  EXPECT_FALSE(failing.ContentComplete());
  ASSERT_EQ(Reported.size(), 1u);
  EXPECT_EQ(Reported[0], "сбой");
  // The failed one waits for its next invalidation rather than failing on
  // every timer event.
  EXPECT_FALSE(TRefresher::Instance().IsActive());
  failing.InvalidateAll(true, false);
  TRefresher::Instance().Tick();
  EXPECT_EQ(Reported.size(), 2u);
}

TEST_F(PaintingTest, APassRunsInDeadlineBoundedStepsAndDrawsTheKnownPicture) {
  MakeContainer(200, 100);
  C->SetView({0, 500}, TZoomMode::zmNone, 0.5);  // the whole 1000 x 500 board in 500 x 250 pixels...
  SetClientSize(*C, 200, 100);   // ...of which the window shows the top-left part
  DrainRefresher();
  // Set after draining, so that only the pass started below is split into small steps.
  C->BandsPerStep = 2;
  C->BandHeight = 10;
  std::vector<std::string> events;
  C->OnBeforeContentDraw = [&](TCustomContainer&, QPainter&, const TRect&) { events.push_back("before"); };
  C->OnAfterContentDraw = [&](TCustomContainer&, QPainter&, const TRect&) { events.push_back("after"); };
  C->InvalidateAll(true, false);
  int steps = 0;
  // The limit of 100 turns a pass that makes no progress into a failed test and not a hang.
  while (!C->ContentComplete() && steps < 100) {
    ASSERT_TRUE(C->RenderPending(kNoDeadline));
    ++steps;
  }
  EXPECT_EQ(steps, 7);  // 128 rows in bands of 10, two bands a step
  // The events frame the whole pass: one of each, although the drawing took seven steps.
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
  const QImage& image = C->GetContentBitmap();
  for (const TPoint p : {TPoint{12, 12}, TPoint{37, 62}, TPoint{180, 90}, TPoint{130, 20}}) {
    const TFlatPoint f = C->ScreenToFlat(p);
    EXPECT_EQ(PixelOf(image, p.X, p.Y), C->ExpectedColorAt(f)) << p.X << "," << p.Y;
  }
  // A deadline in the past still lets a step make progress of one band.
  C->BandsPerStep = 0;
  C->InvalidateAll(true, false);
  C->RenderPending(TickCount() - 1);
  EXPECT_FALSE(C->ContentComplete());
}

TEST_F(PaintingTest, DefaultContentIsTheBackgroundAndPaintingOnlyCopies) {
  TCustomContainer plain;
  plain.SetColor(QColor(10, 200, 30));
  plain.show();
  SetClientSize(plain, 100, 80);
  plain.InvalidateAll(true, false);
  // Draws directly, without going through the refresher.
  ASSERT_TRUE(plain.RenderPending(kNoDeadline));
  EXPECT_TRUE(plain.ContentComplete());
  const QImage shot = plain.viewport()->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 50, 40), QColor(10, 200, 30));

  MakeContainer(120, 90);
  const int calls = C->DrawCalls;
  // repaint() paints at once, so three paints have really happened when the draw calls are
  // compared.
  for (int i = 0; i < 3; ++i) C->viewport()->repaint();
  EXPECT_EQ(C->DrawCalls, calls);
}

// Marks the centre of the overlay on every paint.
class TOverlayContainer : public TPatternContainer {
public:
  void DrawOverlay() override {
    QPainter p(&GetOverlayBitmap());
    // In a 100 x 80 window this fills columns 48 to 52 and rows 38 to 42, which includes the
    // probed pixel (50, 40).
    p.fillRect(QRect(ClientWidth() / 2 - 2, ClientHeight() / 2 - 2, 5, 5), Qt::magenta);
  }
};

TEST_F(PaintingTest, TransientDrawingsGoToTheOverlayOnly) {
  TOverlayContainer c;
  c.show();
  SetClientSize(c, 100, 80);
  DrainRefresher();
  std::vector<std::string> events;
  c.OnBeforePaint = [&](TCustomContainer&) { events.push_back("before"); };
  c.OnAfterPaint = [&](TCustomContainer&, QPainter&) { events.push_back("after"); };
  const QImage shot = c.viewport()->grab().toImage();
  EXPECT_EQ(PixelOf(shot, 50, 40), QColor(Qt::magenta));
  // The mark must not reach the content bitmap, since it would stay there after the overlay has
  // changed.
  EXPECT_NE(PixelOf(c.GetContentBitmap(), 50, 40), QColor(Qt::magenta));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

TEST_F(PaintingTest, DrawShiftedMovesThePictureAndFillsTheRest) {
  MakeContainer(64, 64);
  // The fill colour is black and the targets start out white, so an area that was never filled can
  // be told from one that was.
  C->SetColor(Qt::black);
  DrainRefresher();
  QImage source(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) source.setPixel(x, y, qRgb(x * 4, y * 4, 100));
  const struct {
    TPoint Offset;
    QPoint Probe;
    QColor Expected;
  } cases[] = {
      {{10, 5}, {0, 0}, QColor(40, 20, 100)},     {{10, 5}, {60, 10}, Qt::black},
      {{10, -5}, {3, 2}, Qt::black},              {{10, -5}, {3, 7}, QColor(52, 8, 100)},
      {{-10, 5}, {5, 0}, Qt::black},              {{-10, 5}, {12, 60}, Qt::black},
      {{-10, -5}, {20, 20}, QColor(40, 60, 100)}, {{-10, -5}, {63, 4}, Qt::black},
  };
  for (const auto& c : cases) {
    QImage target(64, 64, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    C->DrawShifted(source, c.Offset, 64, 64, &p);
    p.end();
    EXPECT_EQ(PixelOf(target, c.Probe.x(), c.Probe.y()), c.Expected)
        << c.Offset.X << "," << c.Offset.Y << " at " << c.Probe.x() << "," << c.Probe.y();
  }
  // Onto the bitmap itself (the end of a drag).
  QImage self = source;
  {
    QPainter p(&self);
    // Source and target are the same image here, so pixels must not be read after they have been
    // overwritten. The pixel (0, 0) takes the old (3, 0), whose red is 3 * 4 = 12.
    C->DrawShifted(self, {3, 0}, 64, 64, &p);
  }
  EXPECT_EQ(PixelOf(self, 0, 0), QColor(12, 0, 100));
}

}  // namespace
}  // namespace orvix
