/*
 * Finds places for labels on poly shapes and tests label boxes against them. ShapeParts cuts a
 * shape into spans, and the area and line functions work on those; the spans point into the
 * shape's own points and must not outlive them. AreaPole clips the rings to the map, covers the
 * largest with square cells and refines the most promising first. RectInsideArea joins the
 * even-odd point test to the segment test.
 */
#include "tools/orvix/label_anchors.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "geometry/flat_rect.h"

namespace orvix::tool {
namespace {

// Sums trapezoids under the edges, the closing edge included since `j` starts at the last point.
// The absolute value drops the ring's direction: (0,0), (2,0), (2,1), (0,1) sums to 4, area 2.
double RingArea(std::span<const TFlatPoint> ring) {
  double twice = 0;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    twice += (ring[j].X - ring[i].X) * (ring[j].Y + ring[i].Y);
  return std::abs(twice) / 2;
}

// Projects `p` on the segment and clamps the foot to its ends; a segment of no length counts as a
// point. The result is squared, leaving one root to the caller: (3,4) against (0,0)-(10,0) has t =
// 0.3 and gives 16.
double SegmentDistance2(const TFlatPoint& p, const TFlatPoint& a, const TFlatPoint& b) {
  double x = a.X, y = a.Y, dx = b.X - x, dy = b.Y - y;
  if (dx != 0 || dy != 0) {
    const double t = ((p.X - x) * dx + (p.Y - y) * dy) / (dx * dx + dy * dy);
    if (t > 1) x = b.X, y = b.Y;
    else if (t > 0) x += dx * t, y += dy * t;
  }
  dx = p.X - x, dy = p.Y - y;
  return dx * dx + dy * dy;
}

// Distance to the nearest edge, negative outside the area.
double SignedDistance(const std::vector<std::span<const TFlatPoint>>& rings, const TFlatPoint& p) {
  bool inside = false;
  double best = INFINITY;
  for (const auto& ring : rings) {
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const TFlatPoint& a = ring[i];
      const TFlatPoint& b = ring[j];
      // Each edge crossed to the right of `p` flips the flag, over all rings together, so a hole
      // counts as outside. The uneven comparison (> on both ends) counts a shared vertex once and
      // skips level edges, which would divide by zero.
      if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
      best = std::min(best, SegmentDistance2(p, a, b));
    }
  }
  return (inside ? 1 : -1) * std::sqrt(best);
}

struct TCell {
  TFlatPoint Centre;
  double Half = 0, Distance = 0;
  // Upper bound for any point of the cell: none lies farther from the centre than half the
  // diagonal, and the distance cannot grow faster than the point moves. Distance 3 with Half 2
  // gives about 5.83.
  double Potential() const { return Distance + Half * std::sqrt(2.0); }
  bool operator<(const TCell& other) const { return Potential() < other.Potential(); }
};

bool PointInArea(const std::vector<std::span<const TFlatPoint>>& rings, const TFlatPoint& p) {
  bool inside = false;
  for (const auto& ring : rings)
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const TFlatPoint& a = ring[i];
      const TFlatPoint& b = ring[j];
      if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
    }
  return inside;
}

// The part of a ring inside the rectangle (Sutherland-Hodgman): a ring
// again, along the rectangle's edge where it was cut.
std::vector<TFlatPoint> ClipRing(std::span<const TFlatPoint> ring, const TFlatRect& r) {
  std::vector<TFlatPoint> out(ring.begin(), ring.end()), in;
  // Each pass clips the previous pass's result against one side. `cross` runs only when `a` and
  // `b` lie on different sides of the limit, so its divisor is not zero. With Left = 4, the edge
  // (0,0)-(10,0) adds (4,0) and then (10,0).
  const auto clip = [&](auto inside, auto cross) {
    in.swap(out);
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      const TFlatPoint& a = in[(i + in.size() - 1) % in.size()];
      const TFlatPoint& b = in[i];
      if (inside(b)) {
        if (!inside(a)) out.push_back(cross(a, b));
        out.push_back(b);
      } else if (inside(a)) {
        out.push_back(cross(a, b));
      }
    }
  };
  const auto atX = [](double x) {
    return [x](const TFlatPoint& a, const TFlatPoint& b) { return TFlatPoint{x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)}; };
  };
  const auto atY = [](double y) {
    return [y](const TFlatPoint& a, const TFlatPoint& b) { return TFlatPoint{a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y}; };
  };
  clip([&](const TFlatPoint& p) { return p.X >= r.Left; }, atX(r.Left));
  clip([&](const TFlatPoint& p) { return p.X <= r.Right; }, atX(r.Right));
  clip([&](const TFlatPoint& p) { return p.Y >= r.Bottom; }, atY(r.Bottom));
  clip([&](const TFlatPoint& p) { return p.Y <= r.Top; }, atY(r.Top));
  return out;
}

TFlatPoint ShapeBoundsCenterOf(const TPolyShape& shape) {
  return FlatRectCenter(PointsBounds({shape.Points, size_t(std::max(shape.NumPoints, 0))}));
}

}  // namespace

std::vector<std::span<const TFlatPoint>> ShapeParts(const TPolyShape& shape) {
  std::vector<std::span<const TFlatPoint>> parts;
  int32_t start = 0;
  for (int32_t i = 0; i < shape.NumParts && start < shape.NumPoints; ++i) {
    // Damaged counts are clamped so that no span passes the last point: with 10 points and counts
    // 6 and 8, the second part gets 4. A negative count is taken as zero.
    const int32_t count = std::min(std::max(shape.Parts[i], 0), shape.NumPoints - start);
    if (count > 0) parts.emplace_back(shape.Points + start, size_t(count));
    start += count;
  }
  return parts;
}

// Cells over the largest part, split while one may still hold a deeper point.
TAreaPole AreaPole(const TPolyShape& polygon, const TFlatRect& within) {
  std::vector<std::vector<TFlatPoint>> clipped;
  for (const auto& part : ShapeParts(polygon))
    if (std::vector<TFlatPoint> ring = ClipRing(part, within); ring.size() >= 3) clipped.push_back(std::move(ring));
  // These are views into `clipped`, which must stay unchanged from here on.
  const std::vector<std::span<const TFlatPoint>> rings(clipped.begin(), clipped.end());
  if (rings.empty()) return {ShapeBoundsCenterOf(polygon), 0};
  const auto largest = std::max_element(rings.begin(), rings.end(), [](const auto& a, const auto& b) {
    return RingArea(a) < RingArea(b);
  });
  const TFlatRect box = PointsBounds(*largest);
  const double w = box.Right - box.Left, h = box.Top - box.Bottom;
  // A sliver's first cells are not made smaller than a thousandth of its length.
  const double size = std::max(std::min(w, h), std::max(w, h) / 1000);
  const TFlatPoint middle = FlatRectCenter(box);
  if (!(size > 0)) return {middle, 0};
  const double precision = std::max(w, h) / 400;
  std::priority_queue<TCell> cells;
  const auto push = [&](double x, double y, double half) {
    cells.push({{x, y}, half, SignedDistance(rings, {x, y})});
  };
  for (double x = box.Left; x < box.Right; x += size)
    for (double y = box.Bottom; y < box.Top; y += size) push(x + size / 2, y + size / 2, size / 2);
  // The box's centre competes from the start, so a good early answer can rule out many cells.
  TCell best{middle, 0, SignedDistance(rings, middle)};
  // The limit bounds the work on intricate shapes; on reaching it, the best point so far is used.
  for (size_t guard = 0; !cells.empty() && guard < 20000; ++guard) {
    const TCell cell = cells.top();
    cells.pop();
    if (cell.Distance > best.Distance) best = cell;
    // A cell that could gain no more than `precision` is not split. With a longer side of 400 the
    // precision is 1, so against a best of 10 a cell with potential 10.4 is dropped.
    if (cell.Potential() - best.Distance <= precision) continue;
    const double q = cell.Half / 2;
    for (const double dx : {-q, q})
      for (const double dy : {-q, q}) push(cell.Centre.X + dx, cell.Centre.Y + dy, q);
  }
  // A negative best means that no point inside was found, and is given as radius 0.
  return {best.Centre, std::max(best.Distance, 0.0)};
}

bool SegmentTouchesRect(const TFlatPoint& a, const TFlatPoint& b, const TFlatRect& r) {
  // Liang-Barsky clipping of the segment against the rectangle.
  double t0 = 0, t1 = 1;
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.X - r.Left, r.Right - a.X, a.Y - r.Bottom, r.Top - a.Y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side: it is either wholly beyond it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // `t0` is the latest entry and `t1` the earliest exit. For (0,0)-(10,0) and a rectangle from X
    // 4 to 6 around it they are 0.4 and 0.6, so it touches; equal values count as touching too.
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool PointInArea(const TPolyShape& polygon, const TFlatPoint& p) { return PointInArea(ShapeParts(polygon), p); }

bool RectInsideArea(const TPolyShape& polygon, const TFlatRect& r) {
  const auto rings = ShapeParts(polygon);
  // With the centre inside and no edge touching the box, the box cannot cross the border or hold a
  // hole. A box that merely meets an edge is refused.
  if (!PointInArea(rings, FlatRectCenter(r))) return false;
  for (const auto& ring : rings)
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      if (SegmentTouchesRect(ring[j], ring[i], r)) return false;
  return true;
}

std::vector<TFlatPoint> PointsAlongLine(const TPolyShape& line, std::span<const double> shares) {
  const auto parts = ShapeParts(line);
  std::vector<TFlatPoint> points;
  if (parts.empty()) return points;
  const auto length = [](std::span<const TFlatPoint> part) {
    double sum = 0;
    for (size_t i = 1; i < part.size(); ++i) sum += std::hypot(part[i].X - part[i - 1].X, part[i].Y - part[i - 1].Y);
    return sum;
  };
  const auto longest = *std::max_element(parts.begin(), parts.end(), [&](const auto& a, const auto& b) {
    return length(a) < length(b);
  });
  const double total = length(longest);
  for (const double share : shares) {
    double left = share * total;
    TFlatPoint at = longest.front();
    for (size_t i = 1; i < longest.size(); ++i) {
      const double step = std::hypot(longest[i].X - longest[i - 1].X, longest[i].Y - longest[i - 1].Y);
      // Walks the line, using up `left` step by step. On (0,0), (3,0), (10,0) a share of 0.5
      // leaves 2 after the first step, giving t = 2/7 and X = 5. Repeated points have no length
      // and are passed over, avoiding a division by zero.
      if (step >= left && step > 0) {
        const double t = left / step;
        at = {longest[i - 1].X + (longest[i].X - longest[i - 1].X) * t, longest[i - 1].Y + (longest[i].Y - longest[i - 1].Y) * t};
        break;
      }
      left -= step;
      // If rounding leaves a remainder after the last step, the point is the line's end.
      at = longest[i];
    }
    points.push_back(at);
  }
  return points;
}

}  // namespace orvix::tool
