#pragma once
// What the measuring modes compute on every mouse move: the figure entered
// so far plus the segment to the pointer, in flat units and radians.

#include <span>

#include "geometry/flat_types.h"

namespace orvix {

// The segment from the last tracked point L to the pointer C.
struct TLastSegment {
  double LastLength = 0;
  double DeltaX = 0;  // C.X - L.X
  double DeltaY = 0;  // C.Y - L.Y
  // Direction of L-C turned back by a quarter turn, in [0, 2pi): 0 along +Y.
  double Azimuth = 0;
  // Turn from the last tracked segment to L-C, counter-clockwise positive,
  // in (-pi, pi]; the azimuth itself while only one point is tracked.
  double Angle = 0;
};

// Tracked must hold at least one point.
TLastSegment LastSegmentValues(std::span<const TFlatPoint> tracked, const TFlatPoint& current);

struct TDistanceMeasure {
  double Length = 0;  // the open polyline Tracked..Current
  TLastSegment Last;
};

struct TSquareMeasure {
  double Square = 0;     // of the ring Tracked..Current, always positive
  double Perimeter = 0;  // the open polyline plus the closing edge
  TLastSegment Last;
};

// The figure is built as a shape in a heap of its own that lives only for
// the call, so that the measures are those of the shape functions.
TDistanceMeasure MeasureDistance(std::span<const TFlatPoint> tracked, const TFlatPoint& current);
TSquareMeasure MeasureSquare(std::span<const TFlatPoint> tracked, const TFlatPoint& current);

}  // namespace orvix
