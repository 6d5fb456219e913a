/*
 * Answers geometric questions about chains and rings stored as one flat point array plus a list of
 * part sizes. The walkers in parts_walk.h split the array and clamp bad sizes, and the lambdas
 * here only accumulate a crossing parity, an area or a length. Open and closed variants share one
 * helper and differ in whether the edge from a part's last point to its first is visited. The
 * crossing test for two segments works on signs alone.
 */
#include "geometry/polygons.h"

#include <cmath>

#include "geometry/distances.h"
#include "geometry/parts_walk.h"
#include "geometry/tolerance.h"

namespace orvix {

// Overflow or an invalid operation anywhere in the test makes the answer
// "outside": a crossing computed as an infinity would otherwise count.
bool PointInPolygon(const TFlatPoint& p, std::span<const TFlatPoint> points,
                    std::span<const int32_t> sizes) {
  if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  bool inside = false;
  bool failed = false;
  detail::ForEachEdge(points, sizes, true, [&](const TFlatPoint& a, const TFlatPoint& b, size_t) {
    // The edge walk cannot be stopped early, so after a failure the remaining edges are passed
    // over here.
    if (failed) return;
    if (!std::isfinite(a.Y) || !std::isfinite(b.Y)) {
      failed = true;
      return;
    }
    // An end level with p counts as not below it, so a vertex shared by two edges is counted once:
    // for p.Y = 5, the edge from 0 to 5 crosses and the edge from 5 to 10 does not. Horizontal
    // edges drop out as well.
    if ((a.Y < p.Y) == (b.Y < p.Y)) return;
    const double dy = a.Y - b.Y;
    if (IsZero(dy)) return;
    const double product = (b.X - a.X) * (a.Y - p.Y);
    // X where the edge meets the height of p: from (0,0) to (4,4) with p = (3,1), dy is -4 and
    // product is -4, so x = 1, which lies left of p and flips the parity.
    const double x = a.X + product / dy;
    if (!std::isfinite(dy) || !std::isfinite(product) || !std::isfinite(x)) failed = true;
    else if (x < p.X) inside = !inside;
  });
  return inside && !failed;
}

double PolygonArea(std::span<const TFlatPoint> points, std::span<const int32_t> sizes, bool absolute) {
  // Each edge adds the doubled trapezoid between itself and the X axis, beginning with the closing
  // edge. The clockwise unit square (0,0), (0,1), (1,1), (1,0) collects 2 and yields 1. A hole
  // wound against its outer ring subtracts, and `absolute` applies to the total, not to each part.
  double sum = 0;
  detail::ForEachPart(points, sizes, [&](size_t start, size_t count) {
    const TFlatPoint& first = points[start];
    const TFlatPoint& last = points[start + count - 1];
    double twice = (first.X - last.X) * (first.Y + last.Y);
    for (size_t k = start; k + 1 < start + count; ++k)
      twice += (points[k + 1].X - points[k].X) * (points[k + 1].Y + points[k].Y);
    sum += twice / 2;
  });
  return absolute ? std::fabs(sum) : sum;
}

namespace {

double ChainLength(std::span<const TFlatPoint> points, std::span<const int32_t> sizes, bool closed) {
  double sum = 0;
  detail::ForEachEdge(points, sizes, closed,
                      [&](const TFlatPoint& a, const TFlatPoint& b, size_t) { sum += FlatDistance(a, b); });
  return sum;
}

// Z values missing for some points count as 0, so that a short Z array can
// never be read past its end.
double ChainLength3D(std::span<const TFlatPoint> points, std::span<const double> z,
                     std::span<const int32_t> sizes, bool closed) {
  // The index counts through all parts, as in `points`, and does not restart with each part.
  auto zOf = [&](size_t i) { return i < z.size() ? z[i] : 0.0; };
  double sum = 0;
  detail::ForEachPart(points, sizes, [&](size_t start, size_t count) {
    const size_t last = start + count - 1;
    for (size_t k = start; k < last; ++k) sum += FlatDistance3D(points[k], points[k + 1], zOf(k), zOf(k + 1));
    if (closed) sum += FlatDistance3D(points[last], points[start], zOf(last), zOf(start));
  });
  return sum;
}

// Which side of the line a->b the point lies on: >0 left, <0 right, 0 on it.
double Side(const TFlatPoint& a, const TFlatPoint& b, const TFlatPoint& p) {
  return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}

// Multiplying the two values instead would lose tiny ones: 1e-200 times -1e-200 underflows to
// zero. A NaN fails every comparison and gives false.
bool StrictlyOpposite(double s1, double s2) { return (s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0); }

}  // namespace

double PolylineLength(std::span<const TFlatPoint> points, std::span<const int32_t> sizes) {
  return ChainLength(points, sizes, false);
}

double PolygonPerimeter(std::span<const TFlatPoint> points, std::span<const int32_t> sizes) {
  return ChainLength(points, sizes, true);
}

double PolylineLength3D(std::span<const TFlatPoint> points, std::span<const double> z,
                        std::span<const int32_t> sizes) {
  return ChainLength3D(points, z, sizes, false);
}

double PolygonPerimeter3D(std::span<const TFlatPoint> points, std::span<const double> z,
                          std::span<const int32_t> sizes) {
  return ChainLength3D(points, z, sizes, true);
}

TFlatPoint PointsCentroid(std::span<const TFlatPoint> points) {
  if (points.empty()) return EmptyFlatPoint;
  double sx = 0, sy = 0;
  for (const TFlatPoint& p : points) {
    sx += p.X;
    sy += p.Y;
  }
  const double n = double(points.size());
  return {sx / n, sy / n};
}

bool SegmentsCross(const TFlatPoint& a1, const TFlatPoint& a2, const TFlatPoint& b1,
                   const TFlatPoint& b2) {
  // Both tests are needed, since one alone only shows that a segment crosses the other's infinite
  // line.
  return StrictlyOpposite(Side(b1, b2, a1), Side(b1, b2, a2)) &&
         StrictlyOpposite(Side(a1, a2, b1), Side(a1, a2, b2));
}

}  // namespace orvix
