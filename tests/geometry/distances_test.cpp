#include "geometry/distances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/flat_rect.h"

namespace orvix {
namespace {

TEST(Distances, PointToPoint) {
  EXPECT_DOUBLE_EQ(FlatDistance({0, 0}, {3, 4}), 5);
  EXPECT_DOUBLE_EQ(FlatDistance3D({0, 0}, {2, 3}, 1, 7), 7);
  EXPECT_DOUBLE_EQ(PixelDistance({0, 0}, {-3, 4}), 5);
  // Pixel coordinates far apart must not overflow 32-bit arithmetic.
  EXPECT_DOUBLE_EQ(PixelDistance({-2147483647, 0}, {2147483647, 0}), 4294967294.0);
}

TEST(Distances, SegmentDistance) {
  struct Case {
    TFlatPoint p, a, b;
    bool absolute;
    double expected;
  };
  const Case cases[] = {
      {{1, 1}, {0, 0}, {2, 0}, true, 1},
      {{1, 1}, {0, 0}, {2, 0}, false, -1},  // to the left of a->b
      {{1, 1}, {2, 0}, {0, 0}, false, 1},   // to the right
      {{-3, 4}, {0, 0}, {2, 0}, false, 5},  // before a: distance to a, unsigned
      {{5, -4}, {0, 0}, {2, 0}, false, 5},  // beyond b
      {{3, 4}, {0, 0}, {0, 0}, false, 5},   // degenerate segment
      {{1, 0}, {0, 0}, {2, 0}, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SegmentDistance(c.p, c.a, c.b, c.absolute), c.expected)
        << c.p.X << "," << c.p.Y << " to " << c.a.X << "," << c.a.Y << "-" << c.b.X << "," << c.b.Y;
}

TEST(Distances, SegmentDistanceFallsBackToTheMidpointOnOverflow) {
  const double big = 1.5e308;
  // b - a overflows: the distance is taken to the midpoint (0, 0).
  EXPECT_DOUBLE_EQ(SegmentDistance({3, 4}, {-big, 0}, {big, 0}, true), 5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(SegmentDistance({0, 0}, {nan, 0}, {1, 1}, true)));
}

TEST(Distances, PixelLineDistance) {
  EXPECT_DOUBLE_EQ(PixelLineDistance({1, 1}, {0, 0}, {2, 0}, false), 1);
  EXPECT_DOUBLE_EQ(PixelLineDistance({1, -1}, {0, 0}, {2, 0}, false), -1);
  EXPECT_DOUBLE_EQ(PixelLineDistance({1, -1}, {0, 0}, {2, 0}, true), 1);
  EXPECT_DOUBLE_EQ(PixelLineDistance({10, 3}, {0, 0}, {2, 0}, false), 3);  // infinite line
  EXPECT_DOUBLE_EQ(PixelLineDistance({3, 4}, {0, 0}, {0, 0}, false), 5);
}

// Two unit squares side by side, the second with a hole.
const std::vector<TFlatPoint> kRings{{0, 0}, {0, 1}, {1, 1}, {1, 0},
                                     {10, 0}, {10, 10}, {20, 10}, {20, 0},
                                     {12, 2}, {18, 2}, {18, 8}, {12, 8}};
const std::vector<int32_t> kRingSizes{4, 4, 4};

TEST(Distances, PartsDistanceClosedAndOpen) {
  int32_t segment = 99;
  EXPECT_EQ(PartsDistance({15, 9}, kRings, kRingSizes, true, -7, &segment), -7);  // inside, near nothing
  EXPECT_EQ(segment, -1);
  EXPECT_DOUBLE_EQ(PartsDistance({16, 5}, kRings, kRingSizes, true, 0, &segment), 2);  // in the hole
  EXPECT_EQ(segment, 9);
  EXPECT_DOUBLE_EQ(PartsDistance({15, 5}, kRings, kRingSizes, true, 0, &segment), 3);
  EXPECT_EQ(segment, 8);  // four edges at the same distance: the first wins
  // The closing edge of the first ring, (1,0)-(0,0), is recorded with the last point's index.
  EXPECT_DOUBLE_EQ(PartsDistance({0.5, -2}, kRings, kRingSizes, true, 0, &segment), 2);
  EXPECT_EQ(segment, 3);
  // Open: no closing edge, no inside value.
  EXPECT_DOUBLE_EQ(PartsDistance({0.5, -2}, kRings, kRingSizes, false, 0, &segment), std::hypot(0.5, 2));
  EXPECT_EQ(segment, 0);  // ties with the end of segment 2
}

TEST(Distances, PartsDistanceDegenerateParts) {
  const std::vector<TFlatPoint> one{{3, 4}};
  const std::vector<int32_t> size1{1};
  EXPECT_EQ(PartsDistance({0, 0}, one, size1, false, 0), MaxDistance);  // open: nothing
  EXPECT_DOUBLE_EQ(PartsDistance({0, 0}, one, size1, true, 0), 5);     // closed: the point
  EXPECT_EQ(PartsDistance({0, 0}, {}, {}, true, 0), MaxDistance);
  // Damaged part sizes (negative, past the end) never read outside the points.
  const std::vector<TFlatPoint> line{{0, 0}, {2, 0}, {2, 2}};
  const std::vector<int32_t> damaged{-5, 2, 1000};
  EXPECT_DOUBLE_EQ(PartsDistance({1, 1}, line, damaged, false, 0), 1);
}

TEST(Distances, PointSetDistance) {
  EXPECT_EQ(PointSetDistance({0, 0}, {}), 1.7e308);
  const std::vector<TFlatPoint> points{{10, 0}, {3, 4}, {0, 6}};
  EXPECT_DOUBLE_EQ(PointSetDistance({0, 0}, points), 5);
}

}  // namespace
}  // namespace orvix
