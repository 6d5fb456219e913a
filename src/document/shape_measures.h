#pragma once
// Measures of shape records (bounds, length, perimeter, area, centres), the
// ellipse approximation and the distance from a flat point to a shape.

#include <cstdint>
#include <span>

#include "document/local_heap.h"
#include "document/shape_record.h"
#include "geometry/flat_types.h"

namespace orvix {

// The record's arrays as spans; empty for records without them. Negative
// counts read as empty.
std::span<const TFlatPoint> ShapePoints(const TShapeRecord* shape);
std::span<const int32_t> ShapeParts(const TShapeRecord* shape);

// Recomputes Bounds and the Z and M ranges from the arrays (nothing for
// point kinds and null).
void UpdateShapeBounds(TShapeRecord* shape);

// An ellipse of `count` points (0 or less: 90 for polygons, 91 otherwise),
// starting at angle 0 and running clockwise; an open kind ends where it
// starts. EInvalidShapeType for kinds without a point array.
TShapeRecord* NewRegularShape(TLocalHeap* heap, uint8_t kind, int32_t count, double centerX,
                              double centerY, double radiusX, double radiusY);

// Open-chain length, closed-ring perimeter and area (holes wound the other
// way subtract) of a poly record; 0 for other records.
double ShapeLength(const TShapeRecord* shape);
double ShapePerimeter(const TShapeRecord* shape);
double ShapeArea(const TShapeRecord* shape);
// Point kinds: the point. Others: the mean of the points / the centre of
// Bounds / Bounds. Null records and records without points give
// EmptyFlatPoint / EmptyFlatRect.
TFlatPoint ShapeCentroid(const TShapeRecord* shape);
TFlatPoint ShapeBoundsCenter(const TShapeRecord* shape);
TFlatRect ShapeBounds(const TShapeRecord* shape);

// Distance from p to a shape of the four plain kinds; MaxDistance for the Z,
// M and Null kinds (and a null pointer), which are therefore never found.
double ShapeDistance(const TFlatPoint& p, const TShapeRecord* shape);
// The four cases, usable on any record of the family.
double PolygonDistance(const TFlatPoint& p, const TShapeRecord* shape, double insideValue);
double PolylineDistance(const TFlatPoint& p, const TShapeRecord* shape);
double PointSetShapeDistance(const TFlatPoint& p, const TShapeRecord* shape);
double PointShapeDistance(const TFlatPoint& p, const TShapeRecord* shape);

}  // namespace orvix
