/*
 * Builds small shape records by hand, with coordinates whose measures can be worked out on paper,
 * and checks the bounds, lengths, areas, centres and distances computed from them. Records are
 * allocated from a heap local to the test and are not freed one by one, so that heap has to
 * outlive them. Several tests put stale or damaged values into a record on purpose, to show which
 * stored fields a measure relies on.
 */
#include "document/shape_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/errors.h"
#include "document/shape_record.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

// A poly record of `kind` with the given parts (each a list of points).
TShapeRecord* MakePoly(TLocalHeap& heap, uint8_t kind, std::initializer_list<std::vector<TFlatPoint>> parts) {
  // NewShape needs the total number of points up front, so the parts are counted before anything
  // is copied.
  int32_t n = 0;
  for (const auto& part : parts) n += int32_t(part.size());
  TShapeRecord* shape = NewShape(&heap, n, int32_t(parts.size()), kind);
  TPolyShape* poly = AsPolyShape(shape);
  int32_t k = 0, i = 0;
  // Points of all parts lie in one run, and Parts holds the size of each part, not its start:
  // kOuter with kHole gives sizes 4 and 4 over 8 points. The stored bounds are not computed here.
  for (const auto& part : parts) {
    poly->Parts[i++] = int32_t(part.size());
    for (const TFlatPoint& p : part) poly->Points[k++] = p;
  }
  return shape;
}

// Both counts are zero because a point record keeps its coordinates in its own X and Y.
TShapeRecord* MakePoint(TLocalHeap& heap, uint8_t kind, double x, double y) {
  TShapeRecord* shape = NewShape(&heap, 0, 0, kind);
  AsPointShape(shape)->X = x;
  AsPointShape(shape)->Y = y;
  return shape;
}

// Clockwise 4x4 outer ring with a counter-clockwise 2x2 hole.
const std::vector<TFlatPoint> kOuter{{0, 0}, {0, 4}, {4, 4}, {4, 0}};
// Its area is 4 against 16 for the outer ring, and both are centred on (2, 2).
const std::vector<TFlatPoint> kHole{{1, 1}, {3, 1}, {3, 3}, {1, 3}};

TEST(ShapeMeasures, RegularShapeRunsClockwiseFromAngleZero) {
  TLocalHeap heap;
  const TShapeRecord* shape = NewRegularShape(&heap, skPolygon, 4, 0, 0, 1, 1);
  const std::span<const TFlatPoint> points = ShapePoints(shape);
  const TFlatPoint expected[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  ASSERT_EQ(points.size(), 4u);
  // Compared with a small tolerance, since sine and cosine of a quarter turn are not exact in
  // doubles.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(points[i].X, expected[i].X, 1e-15) << i;
    EXPECT_NEAR(points[i].Y, expected[i].Y, 1e-15) << i;
  }
  EXPECT_EQ(ShapeParts(shape)[0], 4);
  // The bounds are already filled in by NewRegularShape; Bottom is the smallest Y.
  EXPECT_NEAR(AsPolyShape(shape)->Bounds.Bottom, -1, 1e-15);
  EXPECT_NEAR(AsPolyShape(shape)->Bounds.Right, 1, 1e-15);
}

TEST(ShapeMeasures, RegularShapeDefaultsAndOpenKinds) {
  TLocalHeap heap;
  // A count of zero means the default. A polygon gets 90 points, as its closing edge is implied;
  // an open kind gets 91, the last one repeating the first to close the outline.
  EXPECT_EQ(ShapePoints(NewRegularShape(&heap, skPolygonZ, 0, 0, 0, 1, 1)).size(), 90u);
  const TShapeRecord* line = NewRegularShape(&heap, skPolyLine, 0, 5, 5, 2, 1);
  const std::span<const TFlatPoint> points = ShapePoints(line);
  ASSERT_EQ(points.size(), 91u);
  EXPECT_NEAR(points.back().X, points.front().X, 1e-12);  // an open ellipse ends where it starts
  EXPECT_NEAR(points.back().Y, points.front().Y, 1e-12);
  // One point of an open kind: no step, no NaN.
  const TShapeRecord* single = NewRegularShape(&heap, skMultiPoint, 1, 5, 5, 2, 1);
  // The point at angle zero: centre 5 plus radius 2 gives X = 7, and Y stays 5.
  EXPECT_EQ(ShapePoints(single)[0], (TFlatPoint{7, 5}));
  // Kinds that hold no list of points are refused with an exception.
  EXPECT_THROW(NewRegularShape(&heap, skPoint, 4, 0, 0, 1, 1), EInvalidShapeType);
  EXPECT_THROW(NewRegularShape(&heap, skNull, 4, 0, 0, 1, 1), EInvalidShapeType);
}

TEST(ShapeMeasures, UpdateBoundsRecomputesBoundsAndValueRanges) {
  TLocalHeap heap;
  TShapeRecord* z = MakePoly(heap, skPolyLineZ, {{{1, 2}, {-3, 5}, {4, 0}}});
  TZMValues* zm = ZMValuesOf(z);
  zm->Z[0] = 7, zm->Z[1] = -2, zm->Z[2] = 3;
  zm->M[0] = 1, zm->M[1] = 9, zm->M[2] = 4;
  AsPolyShape(z)->Bounds = {100, 100, 100, 100};  // stale stored bounds
  UpdateShapeBounds(z);
  // FlatRect takes left, bottom, right, top: X runs from -3 to 4 and Y from 0 to 5, and nothing of
  // the old 100s is left.
  EXPECT_EQ(AsPolyShape(z)->Bounds, FlatRect(-3, 0, 4, 5));
  EXPECT_EQ(std::pair(zm->ZMin, zm->ZMax), std::pair(-2.0, 7.0));
  EXPECT_EQ(std::pair(zm->MMin, zm->MMax), std::pair(1.0, 9.0));

  TShapeRecord* m = MakePoly(heap, skPolygonM, {{{0, 0}, {1, 1}}});
  // M kinds keep their values in a different block from Z kinds, hence MValuesOf and not
  // ZMValuesOf.
  MValuesOf(m)->M[0] = -5, MValuesOf(m)->M[1] = 6;
  UpdateShapeBounds(m);
  EXPECT_EQ(std::pair(MValuesOf(m)->MMin, MValuesOf(m)->MMax), std::pair(-5.0, 6.0));

  // With no points there is no minimum or maximum to take: the bounds must come out empty and the
  // range zero.
  TShapeRecord* empty = NewShape(&heap, 0, 0, skMultiPointZ);
  UpdateShapeBounds(empty);
  EXPECT_TRUE(IsFlatRectEmpty(AsPointSetShape(empty)->Bounds));
  EXPECT_EQ(ZMValuesOf(empty)->ZMax, 0);
}

TEST(ShapeMeasures, LengthPerimeterAreaAndCentres) {
  TLocalHeap heap;
  TShapeRecord* holed = MakePoly(heap, skPolygon, {kOuter, kHole});
  EXPECT_DOUBLE_EQ(ShapeArea(holed), 12);  // outer minus hole
  // The perimeter closes each ring: 4 * 4 + 4 * 2 = 24.
  EXPECT_DOUBLE_EQ(ShapePerimeter(holed), 24);
  // The length leaves out the closing edges, so three sides of each ring count: 12 + 6 = 18.
  EXPECT_DOUBLE_EQ(ShapeLength(holed), 18);
  EXPECT_EQ(ShapeCentroid(holed), (TFlatPoint{2, 2}));
  AsPolyShape(holed)->Bounds = FlatRect(0, 0, 10, 2);  // the stored bounds are what ShapeBounds reports
  EXPECT_EQ(ShapeBounds(holed), FlatRect(0, 0, 10, 2));
  // The middle of the rectangle just stored, not of the points, whose own middle is (2, 2).
  EXPECT_EQ(ShapeBoundsCenter(holed), (TFlatPoint{5, 1}));

  const TShapeRecord* point = MakePoint(heap, skPointM, 3, 4);
  EXPECT_EQ(ShapeCentroid(point), (TFlatPoint{3, 4}));
  EXPECT_EQ(ShapeBoundsCenter(point), (TFlatPoint{3, 4}));
  EXPECT_EQ(ShapeBounds(point), PointFlatRect({3, 4}));
  EXPECT_EQ(ShapeArea(point), 0);

  const TShapeRecord* null = NewShape(&heap, 0, 0, skNull);
  EXPECT_EQ(ShapeBounds(null), EmptyFlatRect);
  EXPECT_EQ(ShapeCentroid(null), EmptyFlatPoint);
  // No points means no average to divide out, so the empty point comes back.
  EXPECT_EQ(ShapeCentroid(NewShape(&heap, 0, 0, skMultiPoint)), EmptyFlatPoint);
}

TEST(ShapeMeasures, DistanceByKind) {
  TLocalHeap heap;
  const TShapeRecord* polygon = MakePoly(heap, skPolygon, {kOuter, kHole});
  const TShapeRecord* polyline = MakePoly(heap, skPolyLine, {kOuter});
  TShapeRecord* multi = NewShape(&heap, 2, 0, skMultiPoint);
  AsPointSetShape(multi)->Points[0] = {10, 0};
  AsPointSetShape(multi)->Points[1] = {0, 10};
  struct Case {
    const TShapeRecord* shape;
    TFlatPoint p;
    double expected;
  };
  // Each distance can be checked by hand: (1, 1) to (4, 5) is a 3-4-5 triangle, and (10, 5) is 5
  // from the first of the two points but over 11 from the second. In the Z and M cases the query
  // touches the shape or lies inside it, so MaxDistance there comes from the kind and not from the
  // position.
  const Case cases[] = {
      {MakePoint(heap, skPoint, 1, 1), {4, 5}, 5},
      {polygon, {0.5, 3.5}, 0},           // inside, off every edge
      {polygon, {2, 2.5}, 0.5},           // in the hole: to the nearest ring edge
      {polygon, {2, -3}, 3},              // outside
      {polyline, {2, -3}, std::hypot(2, 3)},  // open: no closing edge (4,0)-(0,0)
      {polyline, {0.5, 3.5}, 0.5},        // a chain has no inside
      {multi, {10, 5}, 5},
      {MakePoly(heap, skPolyLineZ, {kOuter}), {0, 0}, MaxDistance},
      {MakePoly(heap, skPolygonM, {kOuter}), {1, 1}, MaxDistance},
      {MakePoint(heap, skPointM, 0, 0), {0, 0}, MaxDistance},
      {NewShape(&heap, 0, 0, skNull), {0, 0}, MaxDistance},
      {nullptr, {0, 0}, MaxDistance},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_DOUBLE_EQ(ShapeDistance(cases[i].p, cases[i].shape), cases[i].expected) << "case " << i;
  // The four cases alone measure any record of their family.
  EXPECT_EQ(PolygonDistance({0.5, 3.5}, polygon, -1), -1);
  // ShapeDistance gives MaxDistance for the same kind and query above. The direct call does not
  // look at the kind and finds the vertex at (0, 0).
  EXPECT_DOUBLE_EQ(PolylineDistance({0, 0}, MakePoly(heap, skPolyLineZ, {kOuter})), 0);
}

TEST(ShapeMeasures, DamagedPartCountsStayInsideThePoints) {
  TLocalHeap heap;
  TShapeRecord* shape = MakePoly(heap, skPolygon, {kOuter});
  // The part must be cut to the 4 points that exist, which leaves the plain square: (2, 2) is
  // inside it and its perimeter is 16.
  AsPolyShape(shape)->Parts[0] = 1 << 30;  // claims far more points than there are
  EXPECT_DOUBLE_EQ(ShapeDistance({2, 2}, shape), 0);
  EXPECT_DOUBLE_EQ(ShapePerimeter(shape), 16);
  // A negative number of parts counts as none, so there is nothing to measure to.
  AsPolyShape(shape)->NumParts = -3;
  EXPECT_EQ(ShapeDistance({2, 2}, shape), MaxDistance);
}

}  // namespace
}  // namespace orvix
