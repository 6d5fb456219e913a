/*
 * Fixes the rules of the linear search with hand-placed points and squares: the tolerance includes
 * its limit, the smallest distance wins, and equal distances go to the lower index. The fixture
 * keeps the shapes in its own heap, and list order matters because the answer is an index into the
 * list.
 */
#include "document/object_lookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/local_heap.h"

namespace orvix {
namespace {

// Objects of a small layer: what the reference search picks among them.
class ObjectLookup : public ::testing::Test {
protected:
  TShapeRecord* Point(double x, double y, uint8_t kind = skPoint) {
    TShapeRecord* shape = NewShape(&FHeap, 0, 0, kind);
    AsPointShape(shape)->X = x;
    AsPointShape(shape)->Y = y;
    return shape;
  }
  TShapeRecord* Square(double left, double bottom, double size, uint8_t kind = skPolygon) {
    TShapeRecord* shape = NewShape(&FHeap, 4, 1, kind);
    TFlatPoint* p = AsPolyShape(shape)->Points;
    // The ring is not closed by a repeated first point; the last edge back to the start is
    // implied.
    p[0] = {left, bottom}, p[1] = {left, bottom + size}, p[2] = {left + size, bottom + size},
    p[3] = {left + size, bottom};
    return shape;
  }
  TObjectHit Find(const std::vector<TShapeRecord*>& objects, TFlatPoint p, double tolerance) {
    return FindNearestObjectByScan(objects, p, tolerance);
  }
  TLocalHeap FHeap;
};

TEST_F(ObjectLookup, ToleranceIsInclusive) {
  const std::vector<TShapeRecord*> objects{Point(0, 0)};
  // A 3-4-5 triangle gives a distance of exactly 5, equal to the tolerance.
  EXPECT_EQ(Find(objects, {3, 4}, 5), (TObjectHit{0, 5}));
  EXPECT_FALSE(Find(objects, {3, 4}, 4.999).Found());
  EXPECT_FALSE(Find(objects, {0, 0}, -1).Found());
  EXPECT_FALSE(Find({}, {0, 0}, 100).Found());
}

TEST_F(ObjectLookup, NearestWinsAndTiesGoToTheEarlierObject) {
  // A far polygon first, then two overlapping polygons that both contain (5, 5).
  const std::vector<TShapeRecord*> objects{Square(100, 100, 1), Square(0, 0, 10), Square(4, 4, 2),
                                           Point(5, 5)};
  // Objects 1, 2 and 3 are all at distance 0 here, so the lowest index wins.
  EXPECT_EQ(Find(objects, {5, 5}, 1), (TObjectHit{1, 0}));
  EXPECT_EQ(Find(objects, {4.5, -1}, 2), (TObjectHit{1, 1}));
  EXPECT_EQ(Find(objects, {5.5, 5.5}, 0), (TObjectHit{1, 0}));
  // Only the later objects are near (3.9, 5): the nearer of them wins.
  const std::vector<TShapeRecord*> later{Square(100, 100, 1), Square(4, 4, 2), Point(3.5, 5)};
  // The square's edge is 0.1 away and the point 0.4; at 3.6 the two swap. Distances are left out
  // since 0.1 is inexact in binary.
  EXPECT_EQ(Find(later, {3.9, 5}, 1).Index, 1);
  EXPECT_EQ(Find(later, {3.6, 5}, 1).Index, 2);
}

TEST_F(ObjectLookup, ZMAndNullKindsAreNeverFound) {
  const std::vector<TShapeRecord*> objects{Point(0, 0, skPointM), Square(-1, -1, 2, skPolygonZ),
                                           NewShape(&FHeap, 0, 0, skNull), Point(0, 0, skPointZ)};
  EXPECT_FALSE(Find(objects, {0, 0}, 1e9).Found());
}

}  // namespace
}  // namespace orvix
