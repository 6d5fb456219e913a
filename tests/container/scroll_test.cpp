/*
 * Checks how the view and the scroll bars follow each other. A bar's range of 16000 stands for the
 * union of the extent and the current view, its page for the visible share and its position for
 * the offset of the view in that union. ScrollView goes the other way and turns a scroll code or a
 * thumb position into a new view. The fixture shows 400 by 300 units of an 800 by 300 extent at
 * scale 1, so one pixel is one map unit.
 */
#include <QScrollBar>
#include <gtest/gtest.h>

#include "container_fixture.h"

namespace orvix {
namespace {

using testing::ContainerTest;
using testing::DrainRefresher;

class ScrollTest : public ContainerTest {
protected:
  void SetUp() override {
    ContainerTest::SetUp();
    MakeContainer(400, 300);
    C->Extent = {0, 300, 800, 0};
    C->SetView({0, 300}, TZoomMode::zmNone, 1);  // the left half of the extent
    DrainRefresher();
  }
  static void ExpectBar(const TScrollBarState& S, TScrollBarState E) {
    EXPECT_EQ(S.Max, E.Max);
    EXPECT_EQ(S.Page, E.Page);
    EXPECT_EQ(S.Position, E.Position);
  }
};

TEST_F(ScrollTest, PagesAndPositionsFollowTheView) {
  // Half of the 800 units is visible: 16000 * 400 / 800 = 8000.
  ExpectBar(C->ScrollBarState(true), {16000, 8000, 0});
  ExpectBar(C->ScrollBarState(false), {16000, 16000, 0});  // all of its height is visible
  // Qt's largest value is the position at which the last page begins, 16000 - 8000.
  EXPECT_EQ(C->horizontalScrollBar()->maximum(), 8000);
  EXPECT_EQ(C->horizontalScrollBar()->pageStep(), 8000);
  C->SetView({600, 300}, TZoomMode::zmNone, 1);  // the view reaches beyond the extent
  // The view covers 600 to 1000, so the union is 1000 wide: the page is 16000 * 400 / 1000 = 6400
  // and the position 16000 * 600 / 1000 = 9600.
  ExpectBar(C->ScrollBarState(true), {16000, 6400, 9600});
  C->SetView({0, 300}, TZoomMode::zmNone, 1);
  C->Extent = {50, 100, 250, 0};  // narrower than the view
  C->UpdateScrollBars();
  ExpectBar(C->ScrollBarState(true), {16000, 16000, 0});
  C->Extent = EmptyFlatRect;
  C->UpdateScrollBars();
  ExpectBar(C->ScrollBarState(true), {16000, 16000, 0});
  ExpectBar(C->ScrollBarState(false), {16000, 16000, 0});
}

TEST_F(ScrollTest, ATinyViewStillGetsAThumb) {
  C->Extent = {0, 1e9, 1e9, 0};
  C->UpdateScrollBars();
  // The visible share would be 16000 * 400 / 1e9, far below one, and is raised to 1.
  ExpectBar(C->ScrollBarState(true), {16000, 1, 0});
}

TEST_F(ScrollTest, DisabledContainerHasEmptyBars) {
  C->setEnabled(false);
  ExpectBar(C->ScrollBarState(true), {0, 0, 0});
  ExpectBar(C->ScrollBarState(false), {0, 0, 0});
  C->ScrollView(TScrollCode::scPageDown, true, 0);  // nothing stored to scroll by
  EXPECT_NEAR(C->ViewOrigin().X, 0, 1e-9);
  C->setEnabled(true);
  ExpectBar(C->ScrollBarState(true), {16000, 8000, 0});
}

TEST_F(ScrollTest, ScrollCodesMoveTheViewOverTheUnion) {
  using enum TScrollCode;
  // Each step starts where the one before it ended. A line is 8000 / 5 = 1600 bar units, or 80 map
  // units, so 400 becomes 320. Thumb position 4000 is a quarter of the range, 200 units. A page to
  // the left from there would reach -200 and stops at 0.
  const struct {
    TScrollCode Code;
    int Position;
    double Left;
  } steps[] = {
      {scPageDown, 0, 400},     // page right
      {scLineUp, 0, 320},     // line left: a fifth of the page
      {scLineDown, 0, 400},     // line right
      {scTop, 0, 0},       // left end
      {scBottom, 0, 400},     // right end: 16000 - page
      {scThumbPosition, 4000, 200},  // thumb released
      {scPageUp, 0, 0},       // page left, stopping at the left end
      {scLineUp, 0, 0},       // line left at the end
      {TScrollCode(9), 0, 0},       // unknown code
  };
  for (const auto& s : steps) {
    C->ScrollView(s.Code, true, s.Position);
    EXPECT_NEAR(C->GetViewRect().Left, s.Left, 1e-9) << int(s.Code);
    EXPECT_NEAR(C->ViewScale(), 1, 1e-12);
    EXPECT_NEAR(C->ViewOrigin().Y, 300, 1e-9);
  }
}

TEST_F(ScrollTest, DraggingTheThumbOnlyPreviewsThePicture) {
  const QImage before = C->viewport()->grab().toImage();
  C->ScrollView(TScrollCode::scThumbTrack, true, 2000);  // an eighth of 800 units = 100 pixels
  EXPECT_NEAR(C->ViewOrigin().X, 0, 1e-12);
  const QImage preview = C->viewport()->grab().toImage();
  // The preview is the old picture moved 100 pixels to the left; column 350 would need column 450,
  // beyond the old window, and shows the background.
  EXPECT_EQ(preview.pixel(50, 100), before.pixel(150, 100));
  EXPECT_EQ(QColor(preview.pixel(350, 100)), C->Color());
  C->ScrollView(TScrollCode::scThumbPosition, true, 2000);
  EXPECT_NEAR(C->ViewOrigin().X, 100, 1e-9);
  // Without tracking, moving the thumb must change neither the view nor the picture.
  C->ScrollTracking = false;
  DrainRefresher();
  const QImage still = C->viewport()->grab().toImage();
  C->ScrollView(TScrollCode::scThumbTrack, true, 0);
  EXPECT_EQ(C->viewport()->grab().toImage(), still);
  EXPECT_NEAR(C->ViewOrigin().X, 100, 1e-9);
}

TEST_F(ScrollTest, QtScrollBarActionsReachTheView) {
  C->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_NEAR(C->GetViewRect().Left, 400, 1e-9);
  // The value must follow the view after the scroll, or the next action would start from a stale
  // place.
  EXPECT_EQ(C->horizontalScrollBar()->value(), 8000);
  C->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_NEAR(C->ViewOrigin().Y, 300, 1e-9);  // nothing to scroll vertically
}

}  // namespace
}  // namespace orvix
