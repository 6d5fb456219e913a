#pragma once
// Directions and angles in radians, counter-clockwise from +X.

#include "geometry/flat_types.h"

namespace orvix {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

// Direction of the vector: MaxDistance when a coordinate is NaN, 0 for the
// zero vector; in (-pi, pi], or in [0, 2pi) when `positive`.
double VectorAngle(const TFlatPoint& v, bool positive);
// Direction from a to b.
double DirectionAngle(const TFlatPoint& a, const TFlatPoint& b, bool positive);

// The angle brought into [0, 2pi) (NormalizeAngle) or (-pi, pi]
// (NormalizeAngleSigned) by whole turns. NaN and the undefined value 1.7e308
// are returned unchanged.
double NormalizeAngle(double angle);
double NormalizeAngleSigned(double angle);

}  // namespace orvix
