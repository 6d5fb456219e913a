#pragma once
// Construction, tests and set operations of flat and pixel points and rectangles.

#include <span>

#include "geometry/flat_types.h"

namespace orvix {

inline TFlatPoint FlatPoint(double x, double y) { return {x, y}; }
// The rectangle with lower-left corner (x1, y1) and upper-right corner (x2, y2);
// not normalised.
inline TFlatRect FlatRect(double x1, double y1, double x2, double y2) { return {x1, y2, x2, y1}; }
// The degenerate rectangle of one point.
inline TFlatRect PointFlatRect(const TFlatPoint& p) { return {p.X, p.Y, p.X, p.Y}; }
// The point `distance` away from `p` in direction `angle` (radians,
// counter-clockwise from +X).
TFlatPoint PolarPoint(const TFlatPoint& p, double angle, double distance);
inline TFlatPoint FlatRectCenter(const TFlatRect& r) {
  return {(r.Left + r.Right) / 2, (r.Bottom + r.Top) / 2};
}

// A zero-width or zero-height rectangle is not empty.
inline bool IsFlatRectEmpty(const TFlatRect& r) { return r.Left > r.Right || r.Bottom > r.Top; }
inline bool IsPixelRectEmpty(const TRect& r) { return r.Right < r.Left || r.Bottom < r.Top; }
inline bool IsZeroPixelRect(const TRect& r) {
  return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}
// Whether a coordinate is the undefined value 1.7e308.
bool IsEmptyFlatPoint(const TFlatPoint& p);
inline bool SamePixelPoint(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
// Edges included.
inline bool PointInFlatRect(const TFlatPoint& p, const TFlatRect& r) {
  return r.Left <= p.X && p.X <= r.Right && r.Bottom <= p.Y && p.Y <= r.Top;
}
// 0 for an empty rectangle.
double FlatRectArea(const TFlatRect& r);

// Swap the edges into order; return whether anything was swapped.
bool NormalizeFlatRect(TFlatRect& r);
bool NormalizePixelRect(TRect& r);
// Moves the rectangle; coordinates saturate at the 32-bit range.
void OffsetPixelRect(TRect& r, int32_t dx, int32_t dy);

// Smallest rectangle containing both; an empty operand gives the other one.
TFlatRect FlatRectUnion(const TFlatRect& a, const TFlatRect& b);
TRect PixelRectUnion(const TRect& a, const TRect& b);
// An empty operand does not restrict the other; rectangles that only touch
// (or do not meet) give EmptyPixelRect.
TRect PixelRectIntersection(const TRect& a, const TRect& b);

// Normalised bounds of the points; EmptyFlatRect / EmptyPixelRect for none.
TFlatRect PointsBounds(std::span<const TFlatPoint> points);
TRect PixelPointsBounds(std::span<const TPoint> points);

}  // namespace orvix
