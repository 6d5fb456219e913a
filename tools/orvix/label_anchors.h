#pragma once
// Where on a feature a label may go: the point deepest inside an area, points
// along a line, and the tests a label's box must pass against a shape.

#include <span>
#include <vector>

#include "document/shape_record.h"
#include "geometry/flat_types.h"

namespace orvix::tool {

// The parts (rings or line parts) of a poly shape, clipped to its points.
std::vector<std::span<const TFlatPoint>> ShapeParts(const TPolyShape& shape);

// The point of an area farthest from its edges within its largest part (the
// pole of inaccessibility, holes respected), and that distance. Found to
// within a small share of the part's size. Only what lies inside `within`
// counts: the map's edge is an edge of the area.
struct TAreaPole {
  TFlatPoint Point;
  double Radius = 0;
};
TAreaPole AreaPole(const TPolyShape& polygon, const TFlatRect& within);

// Whether the normalised rectangle lies wholly inside the area (rings by the
// even-odd rule, as the area is filled).
bool RectInsideArea(const TPolyShape& polygon, const TFlatRect& r);

bool PointInArea(const TPolyShape& polygon, const TFlatPoint& p);

// Points on the line's longest part at the given shares of its length.
std::vector<TFlatPoint> PointsAlongLine(const TPolyShape& line, std::span<const double> shares);

// Whether the segment a-b touches the normalised rectangle.
bool SegmentTouchesRect(const TFlatPoint& a, const TFlatPoint& b, const TFlatRect& r);

}  // namespace orvix::tool
