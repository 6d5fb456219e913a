/*
 * Measures distances in double precision, mostly through hypot, which avoids overflow in the
 * squares. PartsDistance tests closed parts for containment first, then walks the edges and keeps
 * the smallest SegmentDistance. MaxDistance is the answer when there is nothing to measure.
 */
#include "geometry/distances.h"

#include <cmath>

#include "geometry/parts_walk.h"
#include "geometry/polygons.h"
#include "geometry/tolerance.h"

namespace orvix {

double FlatDistance(const TFlatPoint& a, const TFlatPoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

double FlatDistance3D(const TFlatPoint& a, const TFlatPoint& b, double za, double zb) {
  return std::hypot(b.X - a.X, b.Y - a.Y, zb - za);
}

double PixelDistance(const TPoint& a, const TPoint& b) {
  // Widening to double before subtracting keeps far-apart integer coordinates from overflowing.
  return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

double SegmentDistance(const TFlatPoint& p, const TFlatPoint& a, const TFlatPoint& b, bool absolute) {
  const double length = std::hypot(b.Y - a.Y, b.X - a.X);
  // Too short to give a direction to divide by; the result is unsigned here even when `absolute`
  // is false.
  if (IsZero(length)) return std::hypot(p.Y - a.Y, p.X - a.X);
  const double ux = (b.X - a.X) / length;
  const double uy = (b.Y - a.Y) / length;
  const double dx = p.X - a.X;
  const double dy = p.Y - a.Y;
  // t is the distance along the segment from a. For a (0, 0), b (10, 0) and p (3, -4), t is 3 and
  // d below is 4: p lies to the right.
  const double t = dx * ux + dy * uy;
  // Overflow or NaN input anywhere falls back to the midpoint, as a
  // floating-point fault would.
  if (std::isfinite(length) && std::isfinite(t) && std::isfinite(dx) && std::isfinite(dy)) {
    if (t < 0) return std::hypot(dx, dy);
    if (t > length) return std::hypot(p.X - b.X, p.Y - b.Y);
    const double d = dx * uy - dy * ux;
    if (std::isfinite(d)) return absolute ? std::fabs(d) : d;
  }
  // Halving before adding keeps the midpoint of two huge coordinates finite.
  return FlatDistance(p, {a.X / 2 + b.X / 2, a.Y / 2 + b.Y / 2});
}

double PixelLineDistance(const TPoint& p, const TPoint& a, const TPoint& b, bool absolute) {
  if (a.X == b.X && a.Y == b.Y) return PixelDistance(p, a);
  const double abx = double(b.X) - a.X;
  const double aby = double(b.Y) - a.Y;
  // The cross product has the opposite sign to SegmentDistance's: a (0, 0), b (10, 0) and p (3, 4)
  // give 4 here, -4 there.
  const double d = ((double(p.Y) - a.Y) * abx - (double(p.X) - a.X) * aby) / std::hypot(abx, aby);
  return absolute ? std::fabs(d) : d;
}

double PartsDistance(const TFlatPoint& p, std::span<const TFlatPoint> points,
                     std::span<const int32_t> sizes, bool closed, double insideValue,
                     int32_t* segmentIndex) {
  if (segmentIndex) *segmentIndex = -1;
  if (closed && PointInPolygon(p, points, sizes)) return insideValue;
  double best = MaxDistance;
  int32_t bestIndex = -1;
  detail::ForEachEdge(points, sizes, closed, [&](const TFlatPoint& a, const TFlatPoint& b, size_t k) {
    const double d = SegmentDistance(p, a, b, true);
    // A NaN distance fails this test, so it never replaces the best one.
    if (d < best) {
      best = d;
      bestIndex = int32_t(k);
    }
  });
  if (segmentIndex) *segmentIndex = bestIndex;
  return best;
}

double PointSetDistance(const TFlatPoint& p, std::span<const TFlatPoint> points) {
  if (points.empty()) return MaxDistance;
  double best = MaxDistance;
  bool any = false;
  for (const TFlatPoint& q : points) {
    const double dx = q.X - p.X;
    const double dy = q.Y - p.Y;
    const double squared = dx * dx + dy * dy;
    // The flag lets the first point in even when its square overflows to infinity, which is not
    // below MaxDistance.
    if (!any || squared < best) {
      best = squared;
      any = true;
    }
  }
  return std::sqrt(best);
}

}  // namespace orvix
