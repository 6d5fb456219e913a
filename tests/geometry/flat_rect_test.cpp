/*
 * Fixes the conventions that rectangle code relies on: corner order, what counts as empty, and how
 * empty rectangles combine. Flat rectangles keep the larger Y second and pixel rectangles the
 * smaller one, so the two kinds are tested side by side. A rectangle is empty when its corners are
 * inverted, not when its size is zero, and union and bounds build on that.
 */
#include "geometry/flat_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvix {
namespace {

// The function takes the smaller corner first, but the struct lists the larger Y second: (1, 2, 3,
// 4) is stored as {1, 4, 3, 2}.
TEST(FlatRect, ConstructionPutsCornersWhereTheNamesSay) {
  EXPECT_EQ(FlatRect(1, 2, 3, 4), (TFlatRect{1, 4, 3, 2}));
  EXPECT_EQ(PointFlatRect({5, 6}), (TFlatRect{5, 6, 5, 6}));
  EXPECT_EQ(FlatRectCenter(FlatRect(0, 0, 4, 2)), (TFlatPoint{2, 1}));
  const TFlatPoint polar = PolarPoint({1, 1}, 3.14159265358979323846 / 2, 2);
  // The cosine of a rounded pi/2 is not exactly zero, so X needs a tolerance.
  EXPECT_NEAR(polar.X, 1, 1e-15);
  EXPECT_DOUBLE_EQ(polar.Y, 3);
}

TEST(FlatRect, EmptinessAndPointTests) {
  EXPECT_TRUE(IsFlatRectEmpty(EmptyFlatRect));
  EXPECT_FALSE(IsFlatRectEmpty(PointFlatRect({1, 1})));  // zero size is not empty
  EXPECT_TRUE(IsFlatRectEmpty(FlatRect(2, 0, 1, 1)));
  EXPECT_TRUE(IsPixelRectEmpty(EmptyPixelRect));
  EXPECT_FALSE(IsPixelRectEmpty(TRect{1, 1, 1, 1}));
  EXPECT_TRUE(IsZeroPixelRect(TRect{}));
  EXPECT_FALSE(IsZeroPixelRect(TRect{0, 0, 0, 1}));
  EXPECT_TRUE(IsEmptyFlatPoint(EmptyFlatPoint));
  // One coordinate close enough to 1.7e308 marks the point as empty, even though the other is 0.
  EXPECT_TRUE(IsEmptyFlatPoint({0, 1.7e308 * (1 - 1e-13)}));
  EXPECT_FALSE(IsEmptyFlatPoint({0, 1.6e308}));
  EXPECT_TRUE(PointInFlatRect({1, 1}, FlatRect(0, 0, 1, 1)));  // edges included
  EXPECT_FALSE(PointInFlatRect({1.0000001, 1}, FlatRect(0, 0, 1, 1)));
  EXPECT_DOUBLE_EQ(FlatRectArea(FlatRect(0, 0, 2, 3)), 6);
  EXPECT_EQ(FlatRectArea(EmptyFlatRect), 0);
}

TEST(FlatRect, NormalizeReportsWhetherItSwapped) {
  TFlatRect r{5, 1, 2, 3};
  EXPECT_TRUE(NormalizeFlatRect(r));
  // Both axes were inverted: 5 > 2 in X, and 1 < 3 in Y, where the larger must come second. A
  // second call finds nothing to swap.
  EXPECT_EQ(r, (TFlatRect{2, 3, 5, 1}));
  EXPECT_FALSE(NormalizeFlatRect(r));

  TRect p{5, 3, 2, 1};
  EXPECT_TRUE(NormalizePixelRect(p));
  EXPECT_EQ(p, (TRect{2, 1, 5, 3}));
  EXPECT_FALSE(NormalizePixelRect(p));
}

TEST(FlatRect, UnionTreatsEmptyAsNeutral) {
  const TFlatRect r = FlatRect(0, 0, 1, 1);
  // Inverted as well (3 > 2), but with other corners than EmptyFlatRect, so the test can tell
  // which of two empties is returned.
  const TFlatRect otherEmpty = FlatRect(3, 3, 2, 2);
  EXPECT_EQ(FlatRectUnion(EmptyFlatRect, r), r);
  EXPECT_EQ(FlatRectUnion(r, EmptyFlatRect), r);
  EXPECT_EQ(FlatRectUnion(EmptyFlatRect, otherEmpty), otherEmpty);  // two empties: the second
  EXPECT_EQ(FlatRectUnion(r, FlatRect(-1, 2, 0.5, 3)), FlatRect(-1, 0, 1, 3));
  EXPECT_EQ(PixelRectUnion(EmptyPixelRect, TRect{1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(PixelRectUnion(TRect{0, 0, 1, 1}, TRect{2, -1, 3, 0}), (TRect{0, -1, 3, 1}));
}

TEST(FlatRect, PixelIntersection) {
  struct Case {
    TRect a, b, expected;
  };
  // An empty operand means no limit, so an empty result passed on to another intersection gives
  // back the other rectangle whole. A shared edge has no width and yields the empty rectangle.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, EmptyPixelRect},  // touching edges
      {{0, 0, 10, 10}, {20, 20, 30, 30}, EmptyPixelRect},
      {EmptyPixelRect, {1, 2, 3, 4}, {1, 2, 3, 4}},  // empty does not restrict
      {{1, 2, 3, 4}, EmptyPixelRect, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelRectIntersection(c.a, c.b), c.expected);
}

TEST(FlatRect, OffsetSaturatesInsteadOfOverflowing) {
  TRect r{0, 0, 10, 10};
  OffsetPixelRect(r, 5, -5);
  EXPECT_EQ(r, (TRect{5, -5, 15, 5}));
  // 2147483600 + 100 would exceed the 32-bit range, so the edge stops at 2147483647.
  TRect far{0, 0, 2147483600, 10};
  OffsetPixelRect(far, 100, 0);
  EXPECT_EQ(far.Right, 2147483647);
}

TEST(FlatRect, PointsBounds) {
  EXPECT_EQ(PointsBounds({}), EmptyFlatRect);
  const std::vector<TFlatPoint> points{{1, 5}, {-2, 3}, {4, -1}};
  EXPECT_EQ(PointsBounds(points), FlatRect(-2, -1, 4, 5));
  EXPECT_EQ(PixelPointsBounds({}), EmptyPixelRect);
  const std::vector<TPoint> pixels{{3, 4}, {-1, 9}, {2, 0}};
  EXPECT_EQ(PixelPointsBounds(pixels), (TRect{-1, 0, 3, 9}));
}

}  // namespace
}  // namespace orvix
