#include "geometry/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orvix {
namespace {

// The unit square listed counter-clockwise, and a 4x4 square with a 2x2 hole.
const std::vector<TFlatPoint> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<int32_t> kOnePart{4};
const std::vector<TFlatPoint> kHoled{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
const std::vector<int32_t> kTwoParts{4, 4};

TEST(Polygons, PointInPolygon) {
  struct Case {
    TFlatPoint p;
    bool inSquare, inHoled;
  };
  const Case cases[] = {
      {{0.5, 0.5}, true, true},   {{1.5, 0.5}, false, true}, {{2, 2}, false, false},  // hole
      {{3.5, 3.5}, false, true},  {{-1, 0.5}, false, false}, {{0.5, 5}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInPolygon(c.p, kSquare, kOnePart), c.inSquare) << c.p.X << "," << c.p.Y;
    EXPECT_EQ(PointInPolygon(c.p, kHoled, kTwoParts), c.inHoled) << c.p.X << "," << c.p.Y;
  }
  EXPECT_FALSE(PointInPolygon({0.5, 0.5}, kSquare, {}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<TFlatPoint> broken{{0, 0}, {nan, 1}, {1, 1}, {1, 0}};
  EXPECT_FALSE(PointInPolygon({0.5, 0.5}, broken, kOnePart));
}

// Whatever overflows or turns NaN on the way gives "outside", never a
// crossing counted from an infinity.
TEST(Polygons, PointInPolygonWithNonFiniteIntermediatesIsOutside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The left edge's crossing product overflows for a point far to the left.
  const std::vector<TFlatPoint> huge{{1e200, -1e200}, {0, 1e200}, {1e200, 1e200}};
  const std::vector<TFlatPoint> nanY{{0, 0}, {0, 1}, {1, nan}, {1, 0}};
  struct Case {
    std::vector<TFlatPoint> polygon;
    TFlatPoint p;
  };
  const Case cases[] = {
      {huge, {-1e300, 0}},                // overflowing product
      {huge, {1e308, 1e200 - 1e185}},     // overflowing difference of X
      {nanY, {0.5, 0.5}},                 // NaN among the compared Y
      {kSquare, {0.5, nan}},              // NaN in the point
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> sizes{int32_t(c.polygon.size())};
    EXPECT_FALSE(PointInPolygon(c.p, c.polygon, sizes)) << c.p.X << "," << c.p.Y;
  }
  // The same triangle where nothing overflows keeps its inside.
  const std::vector<TFlatPoint> large{{1e150, -1e150}, {0, 1e150}, {1e150, 1e150}};
  EXPECT_TRUE(PointInPolygon({9e149, 0}, large, std::vector<int32_t>{3}));
  EXPECT_FALSE(PointInPolygon({-1e300, 0}, large, std::vector<int32_t>{3}));  // still inside where nothing overflows
}

TEST(Polygons, AreaIsSignedByWinding) {
  EXPECT_DOUBLE_EQ(PolygonArea(kSquare, kOnePart, false), -1);  // counter-clockwise
  EXPECT_DOUBLE_EQ(PolygonArea(kSquare, kOnePart, true), 1);
  // Clockwise outer ring minus a counter-clockwise hole.
  EXPECT_DOUBLE_EQ(PolygonArea(kHoled, kTwoParts, false), 12);
  EXPECT_EQ(PolygonArea({}, {}, true), 0);
}

TEST(Polygons, LengthsAndPerimeters) {
  EXPECT_DOUBLE_EQ(PolylineLength(kSquare, kOnePart), 3);
  EXPECT_DOUBLE_EQ(PolygonPerimeter(kSquare, kOnePart), 4);
  EXPECT_DOUBLE_EQ(PolygonPerimeter(kHoled, kTwoParts), 24);
  const std::vector<double> z{0, 0, 3, 3};
  EXPECT_DOUBLE_EQ(PolylineLength3D(kSquare, z, kOnePart), 1 + std::hypot(1.0, 3.0) + 1);
  EXPECT_DOUBLE_EQ(PolygonPerimeter3D(kSquare, z, kOnePart), 2 + 2 * std::hypot(1.0, 3.0));
  // A Z array shorter than the points is padded with zeros, not overrun.
  EXPECT_DOUBLE_EQ(PolylineLength3D(kSquare, std::vector<double>{0}, kOnePart), 3);
}

TEST(Polygons, Centroid) {
  EXPECT_EQ(PointsCentroid(kSquare), (TFlatPoint{0.5, 0.5}));
  EXPECT_EQ(PointsCentroid({}), EmptyFlatPoint);
}

TEST(Polygons, SegmentsCrossOnlyProperly) {
  struct Case {
    TFlatPoint a1, a2, b1, b2;
    bool cross;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {{0, 0}, {2, 2}, {1, 1}, {2, 0}, false},  // touches at an end
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false},  // collinear overlap
      {{0, 0}, {1, 0}, {2, 1}, {2, -1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentsCross(c.a1, c.a2, c.b1, c.b2), c.cross);
}

}  // namespace
}  // namespace orvix
