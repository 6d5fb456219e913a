/*
 * Computes length, area, perimeter and last-segment values for the tracked points plus the
 * pointer. Each measure builds a temporary shape in a local heap, passes it to the shape functions
 * and adds the last segment, which is worked out from the raw points. Nothing is kept between
 * calls.
 */
#include "container/measure_values.h"

#include <algorithm>
#include <cmath>

#include "document/local_heap.h"
#include "document/shape_measures.h"
#include "document/shape_record.h"
#include "geometry/directions.h"
#include "geometry/tolerance.h"

namespace orvix {
namespace {

// atan2 of the differences; 0 for a zero vector or a failed arc tangent.
double Direction(double dx, double dy) {
  if (IsZero(dx) && IsZero(dy)) return 0;
  const double a = std::atan2(dy, dx);
  return std::isnan(a) ? 0 : a;
}

// A one-part shape of the tracked points and the pointer, in Heap.
TPolyShape* FigureShape(TLocalHeap& heap, std::span<const TFlatPoint> tracked,
                        const TFlatPoint& current, bool polygon) {
  // One point more than tracked, for the pointer.
  const auto n = static_cast<int32_t>(tracked.size() + 1);
  TPolyShape* shape = polygon ? NewPolygonShape(&heap, n, 1) : NewPolyLineShape(&heap, n, 1);
  std::copy(tracked.begin(), tracked.end(), shape->Points);
  shape->Points[n - 1] = current;
  UpdateShapeBounds(shape);
  return shape;
}

}  // namespace

TLastSegment LastSegmentValues(std::span<const TFlatPoint> tracked, const TFlatPoint& current) {
  TLastSegment s;
  const TFlatPoint& last = tracked.back();
  s.DeltaX = current.X - last.X;
  s.DeltaY = current.Y - last.Y;
  s.LastLength = std::hypot(s.DeltaX, s.DeltaY);
  if (!IsZero(s.DeltaX) || !IsZero(s.DeltaY)) {
    const double direction = std::atan2(s.DeltaY, s.DeltaX);
    // Straight up gives pi/2 - pi/2 = 0; along +X gives -pi/2, which normalizes to 3pi/2.
    s.Azimuth = std::isnan(direction) ? 0 : NormalizeAngle(direction - kPi / 2);
  }
  if (tracked.size() < 2) {
    s.Angle = s.Azimuth;
  } else {
    const TFlatPoint& before = tracked[tracked.size() - 2];
    const double previous = Direction(last.X - before.X, last.Y - before.Y);
    // Adding pi/2 undoes the azimuth's quarter turn. After a segment along +X, one along +Y gives
    // 0 - 0 + pi/2, a quarter turn to the left.
    s.Angle = NormalizeAngleSigned(s.Azimuth - previous + kPi / 2);
  }
  return s;
}

TDistanceMeasure MeasureDistance(std::span<const TFlatPoint> tracked, const TFlatPoint& current) {
  TLocalHeap heap;
  const TPolyShape* shape = FigureShape(heap, tracked, current, false);
  return {ShapeLength(shape), LastSegmentValues(tracked, current)};
}

TSquareMeasure MeasureSquare(std::span<const TFlatPoint> tracked, const TFlatPoint& current) {
  TLocalHeap heap;
  const TPolyShape* shape = FigureShape(heap, tracked, current, true);
  // The sign of ShapeArea is dropped, so the reported area is never negative.
  return {std::fabs(ShapeArea(shape)), ShapePerimeter(shape), LastSegmentValues(tracked, current)};
}

}  // namespace orvix
