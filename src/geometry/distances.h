#pragma once
// Distances between flat points, pixel points, segments, chains and rings.

#include <cstdint>
#include <span>

#include "geometry/flat_types.h"

namespace orvix {

double FlatDistance(const TFlatPoint& a, const TFlatPoint& b);
double FlatDistance3D(const TFlatPoint& a, const TFlatPoint& b, double za, double zb);
double PixelDistance(const TPoint& a, const TPoint& b);

// Distance from p to the segment a-b. Where p projects inside the segment
// and `absolute` is false, the value is signed: positive when p lies to the
// right of a->b. Beyond the ends it is the distance to the nearer end.
double SegmentDistance(const TFlatPoint& p, const TFlatPoint& a, const TFlatPoint& b, bool absolute);
// Signed distance of p from the infinite line through a and b (positive to
// the left in pixel space); the distance to a when a = b.
double PixelLineDistance(const TPoint& p, const TPoint& a, const TPoint& b, bool absolute);

// Distance from p to the nearest segment of the parts (chains when `closed`
// is false, rings with their closing edges when true). A point inside the
// rings (even-odd rule) gives `insideValue` and segment index -1. The index
// of the nearest segment's first point goes to `segmentIndex` (-1 when there
// is no segment); ties keep the earlier segment. No segment: MaxDistance.
// Parts that claim more points than there are end at the last point.
double PartsDistance(const TFlatPoint& p, std::span<const TFlatPoint> points,
                     std::span<const int32_t> sizes, bool closed, double insideValue,
                     int32_t* segmentIndex = nullptr);

// Smallest distance from p to one of the points; MaxDistance for none.
double PointSetDistance(const TFlatPoint& p, std::span<const TFlatPoint> points);

}  // namespace orvix
