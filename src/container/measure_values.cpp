/*
 * Computes the numbers reported while a figure is being measured. Length, area and perimeter come
 * from a temporary shape made of the tracked points plus the pointer, while the values of the last
 * segment are worked out directly from the points.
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
double Direction(double DX, double DY) {
  if (IsZero(DX) && IsZero(DY)) return 0;
  const double a = std::atan2(DY, DX);
  return std::isnan(a) ? 0 : a;
}

// A one-part shape of the tracked points and the pointer, in Heap.
TPolyShape* FigureShape(TLocalHeap& Heap, std::span<const TFlatPoint> Tracked,
                        const TFlatPoint& Current, bool Polygon) {
  // One more than the tracked points, as the pointer takes the last slot: three tracked points
  // make a four-point shape.
  const auto n = static_cast<int32_t>(Tracked.size() + 1);
  TPolyShape* shape = Polygon ? NewPolygonShape(&Heap, n, 1) : NewPolyLineShape(&Heap, n, 1);
  std::copy(Tracked.begin(), Tracked.end(), shape->Points);
  shape->Points[n - 1] = Current;
  UpdateShapeBounds(shape);
  return shape;
}

}  // namespace

TLastSegment LastSegmentValues(std::span<const TFlatPoint> Tracked, const TFlatPoint& Current) {
  TLastSegment s;
  const TFlatPoint& last = Tracked.back();
  s.DeltaX = Current.X - last.X;
  s.DeltaY = Current.Y - last.Y;
  s.LastLength = std::hypot(s.DeltaX, s.DeltaY);
  // With the pointer on the last point there is no direction, and the azimuth keeps its initial 0.
  if (!IsZero(s.DeltaX) || !IsZero(s.DeltaY)) {
    const double direction = std::atan2(s.DeltaY, s.DeltaX);
    // A segment along +X has direction 0, which becomes -pi/2 and normalizes to 3pi/2; one along
    // +Y gives 0.
    s.Azimuth = std::isnan(direction) ? 0 : NormalizeAngle(direction - Pi / 2);
  }
  if (Tracked.size() < 2) {
    s.Angle = s.Azimuth;
  } else {
    const TFlatPoint& before = Tracked[Tracked.size() - 2];
    const double previous = Direction(last.X - before.X, last.Y - before.Y);
    // Adding pi/2 undoes the quarter turn in the azimuth, leaving the difference of two plain
    // directions. After a segment along +X, a pointer straight up gives 0 - 0 + pi/2, a left turn
    // of pi/2.
    s.Angle = NormalizeAngleSigned(s.Azimuth - previous + Pi / 2);
  }
  return s;
}

TDistanceMeasure MeasureDistance(std::span<const TFlatPoint> Tracked, const TFlatPoint& Current) {
  TLocalHeap heap;
  const TPolyShape* shape = FigureShape(heap, Tracked, Current, false);
  // The result holds plain numbers computed before the heap is destroyed, so nothing in it refers
  // to the shape.
  return {ShapeLength(shape), LastSegmentValues(Tracked, Current)};
}

TSquareMeasure MeasureSquare(std::span<const TFlatPoint> Tracked, const TFlatPoint& Current) {
  TLocalHeap heap;
  const TPolyShape* shape = FigureShape(heap, Tracked, Current, true);
  return {std::fabs(ShapeArea(shape)), ShapePerimeter(shape), LastSegmentValues(Tracked, Current)};
}

}  // namespace orvix
