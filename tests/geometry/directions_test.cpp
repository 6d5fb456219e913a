/*
 * Checks the angle functions with tables whose rows pair an input with its expected angle in
 * radians. Vectors come first, in a signed and a positive form; then plain angles are reduced to
 * one turn in both ranges. The reduction of NaN, infinite and huge angles is checked separately
 * after its table.
 */
#include "geometry/directions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvix {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Directions, VectorAngle) {
  struct Case {
    TFlatPoint v;
    bool positive;
    double expected;
  };
  const Case cases[] = {
      {{1, 0}, false, 0},         {{0, 1}, false, kPi / 2},         {{-1, 0}, false, kPi},
      {{0, -1}, false, -kPi / 2},  {{0, -1}, true, 3 * kPi / 2},     {{0, 0}, true, 0},
      {{1e-13, -1e-13}, true, 0},  // zero within tolerance
      {{kNan, 1}, false, MaxDistance},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(VectorAngle(c.v, c.positive), c.expected) << c.v.X << "," << c.v.Y;
  // The direction runs from the first point to the second: (1,0) - (1,1) = (0,-1), whose angle
  // -pi/2 becomes 3pi/2 in the positive form.
  EXPECT_DOUBLE_EQ(DirectionAngle({1, 1}, {1, 0}, true), 3 * kPi / 2);
}

TEST(Directions, NormalizeAngle) {
  struct Case {
    double angle, unsignedResult, signedResult;
  };
  const Case cases[] = {
      {0, 0, 0},
      {-kPi / 2, 3 * kPi / 2, -kPi / 2},
      {kPi, kPi, kPi},
      {-kPi, kPi, kPi},  // the signed range includes +pi, not -pi
      {5 * kTwoPi + 1, 1, 1},
      {-7 * kTwoPi - 1, kTwoPi - 1, -1},
      {kTwoPi, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NormalizeAngle(c.angle), c.unsignedResult, 1e-12) << c.angle;
    EXPECT_NEAR(NormalizeAngleSigned(c.angle), c.signedResult, 1e-12) << c.angle;
  }
  EXPECT_TRUE(std::isnan(NormalizeAngle(kNan)));
  EXPECT_TRUE(std::isnan(NormalizeAngleSigned(kNan)));
  // 1.7e308 passes through both functions unreduced, whereas 1e300 below is brought into one turn.
  EXPECT_EQ(NormalizeAngle(1.7e308), 1.7e308);
  EXPECT_EQ(NormalizeAngleSigned(1.7e308), 1.7e308);
  // Huge and infinite angles end instead of looping for ever.
  const double huge = NormalizeAngle(1e300);
  EXPECT_TRUE(huge >= 0 && huge < kTwoPi);
  EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::infinity())));
  // Tiny negative values must not come out as 2pi.
  EXPECT_LT(NormalizeAngle(-1e-20), kTwoPi);
}

}  // namespace
}  // namespace orvix
