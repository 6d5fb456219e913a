/*
 * Tests how a window's saved place is read, computed and corrected: four stored numbers become
 * edges, edges become a rectangle, and a rectangle off every screen is moved back. The edges are
 * left, top, right and bottom, with right and bottom one past the last pixel, so right minus left
 * is the width. Screens are passed in as plain rectangles, so no real display is needed.
 */
#include "storage/window_placement.h"

#include <gtest/gtest.h>

#include <limits>

namespace orvix {
namespace {

TEST(WindowPlacement, FourNumbersAreWordsBetweenCommasAndBlanks) {
  // A run of separators counts as one, so the double comma adds no zero. Words that are no number
  // or do not fit an int give 0, as do missing ones, and words after the fourth are ignored.
  const struct {
    const char* Text;
    std::array<int, 4> Values;
  } cases[] = {
      {"100,50,900,650", {100, 50, 900, 650}},
      {"100 , 50,900,,650", {100, 50, 900, 650}},
      {"-1,-1,-1,-1", {-1, -1, -1, -1}},
      {"12,x,7", {12, 0, 7, 0}},
      {"", {0, 0, 0, 0}},
      {"1,2,3,4,5", {1, 2, 3, 4}},
      {"99999999999,2,3,4", {0, 2, 3, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFourNumbers(QString::fromUtf8(c.Text)), c.Values) << c.Text;
  EXPECT_EQ(FormatFourNumbers({100, 50, 900, 650}), "100,50,900,650");
  // The right edge is 100 + 800 = 900, whereas QRect::right() would give 899; NormalRect below
  // must undo exactly this.
  EXPECT_EQ(RectEdges(QRect(100, 50, 800, 600)), (std::array<int, 4>{100, 50, 900, 650}));
  TWindowPlacement placement;
  placement.NormPos = {100, 50, 900, 650};
  EXPECT_EQ(NormalRect(placement), QRect(100, 50, 800, 600));
}

// Stored edges whose differences leave the range of an int are damage: the
// placement is ignored, and far-away rectangles still find the nearest screen.
TEST(WindowPlacement, PlacementsBeyondTheRangeOfAnIntAreIgnored) {
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  TWindowPlacement placement;
  // The first row is too large both ways, the second only in width and the third only in height,
  // so each axis needs its own check. hi - lo is 4294967295, about twice what an int holds.
  for (const std::array<int, 4>& edges : {std::array<int, 4>{lo, lo, hi, hi}, {lo, 0, hi, 10}, {0, lo, 10, hi}}) {
    placement.NormPos = edges;
    EXPECT_TRUE(NormalRect(placement).isEmpty());
  }
  placement.NormPos = ParseFourNumbers("-2147483648,-2147483648,2147483647,2147483647");
  EXPECT_TRUE(NormalRect(placement).isEmpty());
  const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
  // The last rectangle is also far wider than any screen, so it has to be shrunk as well as moved
  // to fit inside one.
  for (const QRect& far : {QRect(QPoint(lo, lo), QSize(100, 100)), QRect(QPoint(hi - 100, hi - 100), QSize(100, 100)),
                           QRect(QPoint(lo, 0), QSize(hi, 100))}) {
    const QRect back = BringOntoScreens(far, screens);
    EXPECT_TRUE(screens[0].contains(back) || screens[1].contains(back)) << back.x() << "," << back.y();
  }
}

TEST(WindowPlacement, DefaultRectanglesByGroupAndSuffix) {
  // Centring halves the sum of both edges less the window's size: (10 + 1010 - 301) / 2 = 359 and
  // (20 + 620 - 201) / 2 = 219. The odd sizes make the rounding show.
  const QRect reference(10, 20, 1000, 600);  // right 1010, bottom 620
  const struct {
    TDefaultWindowPos Pos;
    QPoint TopLeft;
  } cases[] = {
      {TDefaultWindowPos::dwpMainFormCenter, {(10 + 1010 - 301) / 2, (20 + 620 - 201) / 2}},
      {TDefaultWindowPos::dwpLastFormLeft, {10, (20 + 620 - 201) / 2}},
      {TDefaultWindowPos::dwpDesktopLeftTop, {10, 20}},
      {TDefaultWindowPos::dwpWorkAreaLeftBottom, {10, 620 - 201}},
      {TDefaultWindowPos::dwpMainFormTop, {(10 + 1010 - 301) / 2, 20}},
      {TDefaultWindowPos::dwpMainFormRight, {1010 - 301, (20 + 620 - 201) / 2}},
      {TDefaultWindowPos::dwpMainFormRightTop, {1010 - 301, 20}},
      {TDefaultWindowPos::dwpMainFormRightBottom, {1010 - 301, 620 - 201}},
      {TDefaultWindowPos::dwpWorkAreaBottom, {(10 + 1010 - 301) / 2, 620 - 201}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultWindowRect(c.Pos, reference, 301, 201), QRect(c.TopLeft, QSize(301, 201)))
        << static_cast<int>(c.Pos);
  // Pins the numeric values, so an enumerator inserted or moved ahead of these fails here.
  EXPECT_EQ(static_cast<int>(TDefaultWindowPos::dwpLastFormLeft), 10);
  EXPECT_EQ(static_cast<int>(TDefaultWindowPos::dwpWorkAreaBottom), 35);
  EXPECT_EQ(ReferenceOf(TDefaultWindowPos::dwpLastFormBottom), TDefaultWindowReference::LastForm);
  EXPECT_EQ(ReferenceOf(TDefaultWindowPos::dwpWorkAreaCenter), TDefaultWindowReference::WorkArea);
  // Centring rounds toward zero, also left of the origin.
  EXPECT_EQ(DefaultWindowRect(TDefaultWindowPos::dwpDesktopCenter, QRect(-1001, 0, 1001, 0), 0, 0).left(), -500);
}

TEST(WindowPlacement, PlacementsOffEveryScreenComeBackToTheNearest) {
  // The size is limited first, then the position: 1500 high becomes 1080 on the second screen,
  // which leaves only top 0. Far left and below, the first screen is nearest and gives top 800 -
  // 600 = 200. The largest case still touches the screens, so it keeps its corner and is cut to
  // their joint size, 3200 by 1080.
  const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
  const struct {
    const char* Name;
    QRect Saved;
    QRect Expected;
  } cases[] = {
      {"on the first screen", {100, 50, 800, 600}, {100, 50, 800, 600}},
      {"across both screens", {1000, 100, 800, 600}, {1000, 100, 800, 600}},
      {"right of the second", {4000, 100, 800, 600}, {3200 - 800, 100, 800, 600}},
      {"above the first", {100, -2000, 800, 600}, {100, 0, 800, 600}},
      {"far left and below", {-5000, 3000, 800, 600}, {0, 200, 800, 600}},
      {"below the second, taller than it", {2000, 1500, 500, 1500}, {2000, 0, 500, 1080}},
      {"larger than all screens", {10, 10, 100000, 100000}, {10, 10, 3200, 1080}},
  };
  for (const auto& c : cases) EXPECT_EQ(BringOntoScreens(c.Saved, screens), c.Expected) << c.Name;
  // Without screens there is nothing to move to, and the rectangle comes back unchanged.
  EXPECT_EQ(BringOntoScreens(QRect(5000, 5000, 10, 10), {}), QRect(5000, 5000, 10, 10));
}

}  // namespace
}  // namespace orvix
