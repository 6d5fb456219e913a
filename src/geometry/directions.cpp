/*
 * Turns vectors and point pairs into radian angles and folds angles into one turn, with
 * MaxDistance passing through as the mark of an undefined direction.
 */
#include "geometry/directions.h"

#include <cmath>

#include "geometry/tolerance.h"

namespace orvix {

double VectorAngle(const TFlatPoint& v, bool positive) {
  if (std::isnan(v.X) || std::isnan(v.Y)) return MaxDistance;
  if (IsZero(v.X) && IsZero(v.Y)) return 0;
  double angle = std::atan2(v.Y, v.X);
  if (std::isnan(angle)) angle = 0;
  // atan2 gives a negative angle below the X axis: (0, -1) yields -pi/2, which becomes 3pi/2.
  if (positive && angle < 0) angle += kTwoPi;
  return angle;
}

double DirectionAngle(const TFlatPoint& a, const TFlatPoint& b, bool positive) {
  return VectorAngle({b.X - a.X, b.Y - a.Y}, positive);
}

namespace {

bool IsUndefinedAngle(double angle) { return std::isnan(angle) || SameValue(angle, MaxDistance); }

// Whole turns removed exactly; the result lies in (-2pi, 2pi). Infinities
// become NaN rather than looping for ever.
double ReduceTurns(double angle) { return std::fmod(angle, kTwoPi); }

}  // namespace

double NormalizeAngle(double angle) {
  // Must precede the reduction, since fmod would turn the marker into an ordinary-looking angle.
  if (IsUndefinedAngle(angle)) return angle;
  angle = ReduceTurns(angle);
  while (angle < 0) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

double NormalizeAngleSigned(double angle) {
  if (IsUndefinedAngle(angle)) return angle;
  // At most one turn remains to correct: 3pi/2 becomes -pi/2, and -pi becomes pi.
  angle = ReduceTurns(angle);
  while (angle <= -kPi) angle += kTwoPi;
  while (angle > kPi) angle -= kTwoPi;
  return angle;
}

}  // namespace orvix
