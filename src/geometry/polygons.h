#pragma once
// Point-in-polygon, areas, lengths and centres of multi-part chains and rings.
// Part i is the next sizes[i] points (see parts_walk.h for damaged sizes).

#include <cstdint>
#include <span>

#include "geometry/flat_types.h"

namespace orvix {

// Even-odd rule over all parts (holes and outer rings alike), by counting
// edge crossings of the horizontal ray to the left of p. False without parts
// and when the computation meets NaN.
bool PointInPolygon(const TFlatPoint& p, std::span<const TFlatPoint> points,
                    std::span<const int32_t> sizes);

// Sum of the parts' signed ring areas: positive for clockwise rings (Y up),
// negative for counter-clockwise ones; the magnitude when `absolute`.
double PolygonArea(std::span<const TFlatPoint> points, std::span<const int32_t> sizes, bool absolute);

// Length of the open chains; PolygonPerimeter adds each part's closing edge.
double PolylineLength(std::span<const TFlatPoint> points, std::span<const int32_t> sizes);
double PolygonPerimeter(std::span<const TFlatPoint> points, std::span<const int32_t> sizes);
// The same in three dimensions, with z[i] belonging to points[i].
double PolylineLength3D(std::span<const TFlatPoint> points, std::span<const double> z,
                        std::span<const int32_t> sizes);
double PolygonPerimeter3D(std::span<const TFlatPoint> points, std::span<const double> z,
                          std::span<const int32_t> sizes);

// Mean of the points; EmptyFlatPoint for none.
TFlatPoint PointsCentroid(std::span<const TFlatPoint> points);

// Only a proper crossing counts: each segment's ends lie strictly on opposite
// sides of the other's line. Touching and collinear segments do not cross.
bool SegmentsCross(const TFlatPoint& a1, const TFlatPoint& a2, const TFlatPoint& b1,
                   const TFlatPoint& b2);

}  // namespace orvix
