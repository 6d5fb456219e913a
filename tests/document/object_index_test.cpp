#include "document/object_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "document/local_heap.h"

namespace orvix {
namespace {

// Random layers of every kind, on a coarse grid so that equal distances
// (ties between objects) are common.
class TRandomLayer {
public:
  explicit TRandomLayer(uint32_t seed, double extent) : FRandom(seed), FExtent(extent) {}

  // The pick sets the mix in percent: 14 points, 8 multipoints, 23 polylines, 33 polygons, 10 Z or
  // M kinds, 3 nulls and 9 repeats. A repeat stores an earlier pointer a second time, so two
  // indices tie at every distance and the tie rule gets exercised. A repeat drawn while the list
  // is still empty adds nothing, so the result can be shorter than count.
  std::vector<TShapeRecord*> Make(int count) {
    std::vector<TShapeRecord*> objects;
    for (int i = 0; i < count; ++i) {
      const int pick = Int(0, 99);
      if (pick < 14) objects.push_back(Point(skPoint));
      else if (pick < 22) objects.push_back(MultiPoint());
      else if (pick < 45) objects.push_back(Polyline());
      else if (pick < 78) objects.push_back(Polygon());
      else if (pick < 88) objects.push_back(OtherKind());
      else if (pick < 91) objects.push_back(NewShape(&FHeap, 0, 0, skNull));
      else if (!objects.empty()) objects.push_back(objects[size_t(Int(0, int(objects.size()) - 1))]);
    }
    return objects;
  }

  // Half of the queries fall on the object grid, where exact hits and ties are likely; the others
  // may lie up to 5 units outside the extent.
  TFlatPoint Query() { return Int(0, 1) ? GridPoint() : TFlatPoint{Real(-5, FExtent + 5), Real(-5, FExtent + 5)}; }

private:
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(FRandom); }
  // Rounds to the nearest half: 3.3 doubles to 6.6, rounds to 7 and comes back as 3.5.
  double Grid(double low, double high) { return std::round(Real(low, high) * 2) / 2; }
  TFlatPoint GridPoint() { return {Grid(0, FExtent), Grid(0, FExtent)}; }

  TShapeRecord* Point(uint8_t kind) {
    TShapeRecord* shape = NewShape(&FHeap, 0, 0, kind);
    const TFlatPoint p = GridPoint();
    AsPointShape(shape)->X = p.X;
    AsPointShape(shape)->Y = p.Y;
    return shape;
  }
  TShapeRecord* MultiPoint() {
    // Zero is a possible count, so some multipoints have no points and can never be hit.
    const int n = Int(0, 5);
    TShapeRecord* shape = NewShape(&FHeap, n, 0, skMultiPoint);
    for (int i = 0; i < n; ++i) AsPointSetShape(shape)->Points[i] = GridPoint();
    return shape;
  }
  // Chains of one or two parts by random walk; the stored bounds stay zero.
  TShapeRecord* Polyline(uint8_t kind = skPolyLine) {
    const int parts = Int(1, 2);
    std::vector<int32_t> sizes;
    for (int i = 0; i < parts; ++i) sizes.push_back(Int(1, 10));
    int32_t n = 0;
    for (int32_t s : sizes) n += s;
    TShapeRecord* shape = NewShape(&FHeap, n, parts, kind);
    TPolyShape* poly = AsPolyShape(shape);
    TFlatPoint p = GridPoint();
    for (int i = 0; i < n; ++i) {
      poly->Points[i] = p;
      // The walk carries on across part borders, so a second part begins one step away from the
      // end of the first. A step may round to zero, which gives repeated points, and the chain may
      // leave the extent.
      p = {p.X + Grid(-15, 15), p.Y + Grid(-15, 15)};
    }
    // Parts holds the point count of each part, not a start offset. The constructor leaves these
    // at zero for a shape with two parts, so they have to be filled in here.
    for (int i = 0; i < parts; ++i) poly->Parts[i] = sizes[size_t(i)];
    return shape;
  }
  // Star-shaped rings around a centre, often with a hole wound either way.
  TShapeRecord* Polygon(uint8_t kind = skPolygon) {
    const int outer = Int(3, 12);
    const int hole = Int(0, 1) ? Int(3, 6) : 0;
    TShapeRecord* shape = NewShape(&FHeap, outer + hole, hole ? 2 : 1, kind);
    TPolyShape* poly = AsPolyShape(shape);
    const TFlatPoint c = GridPoint();
    const double radius = Grid(2, 30);
    for (int i = 0; i < outer; ++i) {
      const double a = 2 * 3.141592653589793 * i / outer;
      // Each vertex gets its own radius between 60 and 100 percent, so the ring is usually not
      // convex while its angles still run in order.
      const double r = radius * Real(0.6, 1.0);
      poly->Points[i] = {std::round((c.X + r * std::cos(a)) * 2) / 2, std::round((c.Y + r * std::sin(a)) * 2) / 2};
    }
    // The sign decides which way the hole runs, so the comparison covers holes wound with the
    // outer ring as well as against it.
    const double direction = Int(0, 1) ? 1 : -1;
    for (int i = 0; i < hole; ++i) {
      const double a = direction * 2 * 3.141592653589793 * i / hole;
      poly->Points[outer + i] = {c.X + radius * 0.3 * std::cos(a), c.Y + radius * 0.3 * std::sin(a)};
    }
    poly->Parts[0] = outer;
    if (hole) poly->Parts[1] = hole;
    return shape;
  }
  // Z and M kinds carry ordinary coordinates but are skipped by the search, so an index that let
  // them in would disagree with the scan.
  TShapeRecord* OtherKind() {
    switch (Int(0, 3)) {
      case 0: return Point(skPointM);
      case 1: return Point(skPointZ);
      case 2: return Polyline(skPolyLineZ);
      default: return Polygon(skPolygonM);
    }
  }

  // Shapes and queries draw from this one sequence. An extra draw anywhere shifts everything after
  // it and changes the layers that a seed stands for.
  std::mt19937 FRandom;
  double FExtent;
  // Owns the shapes returned by Make, so the generator has to outlive the list and its use.
  TLocalHeap FHeap;
};

TEST(ObjectIndex, AnswersExactlyAsTheScanOnRandomLayers) {
  struct Layout {
    uint32_t seed;
    double extent;  // small extents pack the objects into heavy overlap
    int objects, queries;
  };
  const Layout layouts[] = {{1, 60, 250, 400}, {2, 400, 400, 400}, {3, 1000, 300, 300}};
  const double tolerances[] = {0, 0.5, 1, 2.5, 10, 40};
  for (const Layout& layout : layouts) {
    TRandomLayer generator(layout.seed, layout.extent);
    const std::vector<TShapeRecord*> objects = generator.Make(layout.objects);
    const TObjectIndex index(objects);
    int found = 0;
    for (int q = 0; q < layout.queries; ++q) {
      const TFlatPoint p = generator.Query();
      // Tolerances rotate with the query number: query 0 uses 0, query 5 uses 40 and query 6
      // starts again at 0.
      const double tolerance = tolerances[size_t(q) % std::size(tolerances)];
      const TObjectHit expected = FindNearestObjectByScan(objects, p, tolerance);
      ASSERT_EQ(index.FindNearest(objects, p, tolerance), expected)
          << "seed " << layout.seed << " query " << p.X << "," << p.Y << " tolerance " << tolerance;
      found += expected.Found();
    }
    // The comparison means something only when many queries hit.
    EXPECT_GT(found, layout.queries / 10) << "seed " << layout.seed;
  }
}

// A polygon whose near-horizontal edge (a rise of 5e-13, below the
// tolerance of the point-in-polygon test) makes that test report "inside"
// for points far to the right of it.
TShapeRecord* SliverPolygon(TLocalHeap& heap) {
  TShapeRecord* shape = NewShape(&heap, 3, 1, skPolygon);
  TFlatPoint* p = AsPolyShape(shape)->Points;
  // Doubles near 1 are about 2.2e-16 apart, so the rise of 5e-13 survives the addition, and a
  // query at 1 + 2e-13 falls between the two heights.
  p[0] = {0, 0}, p[1] = {1, 1}, p[2] = {1, 1 + 5e-13};
  return shape;
}

TEST(ObjectIndex, ObjectsThatCannotBeBoxedAreStillFound) {
  TLocalHeap heap;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TShapeRecord* withNan = NewShape(&heap, 3, 1, skPolyLine);
  AsPolyShape(withNan)->Points[0] = {nan, nan};
  AsPolyShape(withNan)->Points[1] = {50, 50};
  AsPolyShape(withNan)->Points[2] = {60, 50};
  TShapeRecord* huge = NewShape(&heap, 2, 1, skPolyLine);
  // The width is 3e308, above the largest double of about 1.8e308, so subtracting the two ends
  // gives infinity.
  AsPolyShape(huge)->Points[0] = {-1.5e308, 200};
  AsPolyShape(huge)->Points[1] = {1.5e308, 200};
  TShapeRecord* sliver = SliverPolygon(heap);
  const std::vector<TShapeRecord*> objects{withNan, huge, sliver};
  const TObjectIndex index(objects);
  // Each shape is unboxed for its own reason: a NaN coordinate, an overflowing width, and an
  // inside test that answers beyond the bounds.
  EXPECT_EQ(index.UnboxedCount(), 3u);

  struct Case {
    TFlatPoint p;
    double tolerance;
    int expectedIndex;
  };
  const Case cases[] = {
      {{55, 51}, 2, 0},           // near the finite segment of the NaN chain
      {{1000, 1 + 2e-13}, 0, 2},  // the sliver's "inside", far beyond its bounds
      {{0, 202}, 1e300, 1},       // measured from the midpoint of the overflowing chain
  };
  for (const Case& c : cases) {
    const TObjectHit expected = FindNearestObjectByScan(objects, c.p, c.tolerance);
    // The scan is pinned to a known object first; otherwise index and scan could agree on a wrong
    // one unnoticed.
    EXPECT_EQ(expected.Index, c.expectedIndex) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(index.FindNearest(objects, c.p, c.tolerance), expected) << c.p.X << "," << c.p.Y;
  }
}

// No expected objects are listed here; the one requirement is that index and scan agree, whatever
// the arithmetic yields.
TEST(ObjectIndex, UnusualQueriesMatchTheScan) {
  TLocalHeap heap;
  TShapeRecord* point = NewShape(&heap, 0, 0, skPoint);
  // Squaring 1e200 overflows, so a squared distance to this point from near the origin is
  // infinite.
  AsPointShape(point)->X = 1e200;
  TShapeRecord* square = NewShape(&heap, 4, 1, skPolygon);
  TFlatPoint* p = AsPolyShape(square)->Points;
  p[0] = {0, 0}, p[1] = {0, 1}, p[2] = {1, 1}, p[3] = {1, 0};
  // Far to the left of it the crossing product of its left edge overflows.
  TShapeRecord* huge = NewShape(&heap, 3, 1, skPolygon);
  TFlatPoint* h = AsPolyShape(huge)->Points;
  // The left edge rises by 2e200. Seen from X = -1e300, the product of that rise and the
  // horizontal offset would be about 2e500, far above the double range.
  h[0] = {1e200, -1e200}, h[1] = {0, 1e200}, h[2] = {1e200, 1e200};
  const std::vector<TShapeRecord*> objects{point, square, huge};
  const TObjectIndex index(objects);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Negative zero compares equal to zero, while comparisons with a NaN tolerance are false. In the
  // case of 1 + 1e-10 the offset from 1 comes back as slightly more than 1e-10, so the outcome
  // hangs on rounding and the index must not prune on a differently rounded value.
  const struct {
    TFlatPoint p;
    double tolerance;
  } cases[] = {
      {{0.5, 0.5}, -0.0}, {{0.5, 0.5}, -1},  {{5, 5}, inf},         {{nan, 0}, 10},
      {{inf, 0.5}, inf},  {{0.5, 0.5}, nan}, {{1e200, 1}, 2},       {{1e200, 1}, 1e300},
      {{3, 0.5}, 2},      {{1, 1}, 0},       {{1 + 1e-10, 1}, 1e-10}, {{-1e300, 0}, 1e10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(index.FindNearest(objects, c.p, c.tolerance), FindNearestObjectByScan(objects, c.p, c.tolerance))
        << c.p.X << "," << c.p.Y << " tolerance " << c.tolerance;
}

// Boxes are kept in single precision: at a projected map's coordinates
// objects centimetres apart share a float, and the exact distance must
// still pick the nearer one, at tolerances well below a float's step.
TEST(ObjectIndex, ObjectsCloserThanAFloatStepAreToldApart) {
  TLocalHeap heap;
  std::vector<TShapeRecord*> objects;
  const TFlatPoint base{20037508.342789244, 11000000.125};
  for (int i = 0; i < 40; ++i) {
    TShapeRecord* point = NewShape(&heap, 0, 0, skPoint);
    AsPointShape(point)->X = base.X + 0.01 * i;
    AsPointShape(point)->Y = base.Y - 0.003 * (i % 7);
    objects.push_back(point);
  }
  const TObjectIndex index(objects);
  for (int i = 0; i < 40; ++i)
    for (double tolerance : {0.0, 1e-6, 0.004, 0.5}) {
      const TFlatPoint p{base.X + 0.01 * i + 0.001, base.Y - 0.003 * (i % 7)};
      EXPECT_EQ(index.FindNearest(objects, p, tolerance), FindNearestObjectByScan(objects, p, tolerance))
          << i << " tolerance " << tolerance;
    }
}

TEST(ObjectIndex, LeavesOutWhatIsNeverFoundAndReportsItsSize) {
  TLocalHeap heap;
  std::vector<TShapeRecord*> objects{NewShape(&heap, 0, 0, skNull), NewShape(&heap, 3, 1, skPolyLineZ),
                                     NewShape(&heap, 0, 0, skMultiPoint), NewShape(&heap, 0, 0, skPoint)};
  const TObjectIndex index(objects);
  // Of the four objects the last alone can be found: null and Z kinds are skipped, and the
  // multipoint has no points.
  EXPECT_EQ(index.IndexedCount(), 1u);
  EXPECT_EQ(index.UnboxedCount(), 0u);
  EXPECT_GT(index.MemoryBytes(), 0u);
  // An index used with a list it was not built for falls back to the scan.
  objects.push_back(NewShape(&heap, 0, 0, skPoint));
  // The new point at index 4 coincides with the one at index 3, so the tie goes to 3.
  EXPECT_EQ(index.FindNearest(objects, {0, 0}, 1), (TObjectHit{3, 0}));
  EXPECT_EQ(TObjectIndex().FindNearest({}, {0, 0}, 1), TObjectHit{});
}

}  // namespace
}  // namespace orvix
