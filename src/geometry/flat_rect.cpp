/*
 * Builds, orders, measures and combines rectangles in two coordinate systems whose vertical axes
 * run opposite ways: flat code takes Top as the larger Y, pixel code as the smaller. A rectangle
 * is empty when its edges are inverted, and unions and intersections treat such an operand as
 * neutral. The bounds functions start from the first point and widen, so their results can go
 * straight into these operations.
 */
#include "geometry/flat_rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "geometry/tolerance.h"

namespace orvix {

TFlatPoint PolarPoint(const TFlatPoint& p, double angle, double distance) {
  return {p.X + distance * std::cos(angle), p.Y + distance * std::sin(angle)};
}

bool IsEmptyFlatPoint(const TFlatPoint& p) {
  return SameValue(p.X, EmptyFlatPoint.X) || SameValue(p.Y, EmptyFlatPoint.Y);
}

double FlatRectArea(const TFlatRect& r) {
  if (IsFlatRectEmpty(r)) return 0;
  // Without the test above, two inverted axes would multiply to a positive area: widths of -2 and
  // -2 would give 4.
  return (r.Right - r.Left) * (r.Top - r.Bottom);
}

bool NormalizeFlatRect(TFlatRect& r) {
  bool changed = false;
  if (r.Left > r.Right) {
    std::swap(r.Left, r.Right);
    changed = true;
  }
  if (r.Bottom > r.Top) {
    std::swap(r.Bottom, r.Top);
    changed = true;
  }
  return changed;
}

bool NormalizePixelRect(TRect& r) {
  bool changed = false;
  if (r.Right < r.Left) {
    std::swap(r.Left, r.Right);
    changed = true;
  }
  if (r.Bottom < r.Top) {
    std::swap(r.Bottom, r.Top);
    changed = true;
  }
  return changed;
}

namespace {

// Pixel arithmetic on outside values (scrolling far, huge extents) must not
// overflow: it saturates instead.
int32_t SaturatedAdd(int32_t a, int32_t b) {
  // The sum is formed in 64 bits, where two 32-bit values cannot overflow: 2147483000 + 1000 gives
  // 2147484000, which is then clamped to 2147483647.
  const int64_t sum = int64_t(a) + b;
  return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

}  // namespace

void OffsetPixelRect(TRect& r, int32_t dx, int32_t dy) {
  // Each edge saturates on its own, so a rectangle pushed against the limit loses width or height
  // instead of wrapping round to the other side.
  r.Left = SaturatedAdd(r.Left, dx);
  r.Right = SaturatedAdd(r.Right, dx);
  r.Top = SaturatedAdd(r.Top, dy);
  r.Bottom = SaturatedAdd(r.Bottom, dy);
}

TFlatRect FlatRectUnion(const TFlatRect& a, const TFlatRect& b) {
  if (IsFlatRectEmpty(a)) return b;
  if (IsFlatRectEmpty(b)) return a;
  return {std::min(a.Left, b.Left), std::max(a.Top, b.Top), std::max(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

TRect PixelRectUnion(const TRect& a, const TRect& b) {
  if (IsPixelRectEmpty(a)) return b;
  if (IsPixelRectEmpty(b)) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

TRect PixelRectIntersection(const TRect& a, const TRect& b) {
  if (IsPixelRectEmpty(a)) return b;
  if (IsPixelRectEmpty(b)) return a;
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  // The strict comparison drops shared edges: a Right of 10 against a Left of 10 leaves no width,
  // so the result is EmptyPixelRect.
  if (r.Left < r.Right && r.Top < r.Bottom) return r;
  return EmptyPixelRect;
}

TFlatRect PointsBounds(std::span<const TFlatPoint> points) {
  if (points.empty()) return EmptyFlatRect;
  TFlatRect r = PointFlatRect(points.front());
  for (const TFlatPoint& p : points.subspan(1)) {
    // The else is enough because Left <= Right holds from the first point on, so one coordinate
    // cannot lie beyond both edges.
    if (p.X < r.Left) r.Left = p.X;
    else if (p.X > r.Right) r.Right = p.X;
    if (p.Y < r.Bottom) r.Bottom = p.Y;
    else if (p.Y > r.Top) r.Top = p.Y;
  }
  return r;
}

TRect PixelPointsBounds(std::span<const TPoint> points) {
  if (points.empty()) return EmptyPixelRect;
  TRect r{points.front().X, points.front().Y, points.front().X, points.front().Y};
  for (const TPoint& p : points.subspan(1)) {
    r.Left = std::min(r.Left, p.X);
    r.Right = std::max(r.Right, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

}  // namespace orvix
