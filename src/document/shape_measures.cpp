#include "document/shape_measures.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "document/shape_record.h"
#include "geometry/directions.h"
#include "geometry/distances.h"
#include "geometry/flat_rect.h"
#include "geometry/polygons.h"

namespace orvix {

std::span<const TFlatPoint> ShapePoints(const TShapeRecord* shape) {
  const TPointSetShape* set = AsPointSetShape(shape);
  // A count that is not positive is refused before the cast below, since a negative one would
  // become a huge size.
  if (!set || !set->Points || set->NumPoints <= 0) return {};
  return {set->Points, size_t(set->NumPoints)};
}

std::span<const int32_t> ShapeParts(const TShapeRecord* shape) {
  const TPolyShape* poly = AsPolyShape(shape);
  if (!poly || !poly->Parts || poly->NumParts <= 0) return {};
  return {poly->Parts, size_t(poly->NumParts)};
}

namespace {

void ValueRange(const double* values, int32_t count, double& low, double& high) {
  // On an empty range minmax_element returns the end, which must not be dereferenced.
  if (!values || count <= 0) {
    low = high = 0;
    return;
  }
  const auto [min, max] = std::minmax_element(values, values + count);
  low = *min;
  high = *max;
}

}  // namespace

void UpdateShapeBounds(TShapeRecord* shape) {
  TPointSetShape* set = AsPointSetShape(shape);
  if (!set) return;
  set->Bounds = PointsBounds(ShapePoints(shape));
  if (TZMValues* v = ZMValuesOf(shape)) {
    ValueRange(v->Z, set->NumPoints, v->ZMin, v->ZMax);
    ValueRange(v->M, set->NumPoints, v->MMin, v->MMax);
  } else if (TMValues* m = MValuesOf(shape)) {
    ValueRange(m->M, set->NumPoints, m->MMin, m->MMax);
  }
}

TShapeRecord* NewRegularShape(TLocalHeap* heap, uint8_t kind, int32_t count, double centerX,
                              double centerY, double radiusX, double radiusY) {
  const uint8_t base = ShapeBaseKind(kind);
  if (base != skPolyLine && base != skPolygon && base != skMultiPoint) throw EInvalidShapeType();
  const bool closed = IsPolygonKind(kind);
  if (count <= 0) count = closed ? 90 : 91;
  TShapeRecord* shape = NewShape(heap, count, 1, kind);
  if (TPolyShape* poly = AsPolyShape(shape)) poly->Parts[0] = count;
  TPointSetShape* set = AsPointSetShape(shape);
  // An open ellipse of one point has no step between points.
  const int32_t steps = count - (closed ? 0 : 1);
  const double step = steps > 0 ? kTwoPi / steps : 0;
  for (int32_t i = 0; i < count; ++i) {
    const double angle = -i * step;
    set->Points[i] = {centerX + radiusX * std::cos(angle), centerY + radiusY * std::sin(angle)};
  }
  UpdateShapeBounds(shape);
  return shape;
}

double ShapeLength(const TShapeRecord* shape) { return PolylineLength(ShapePoints(shape), ShapeParts(shape)); }

double ShapePerimeter(const TShapeRecord* shape) {
  return PolygonPerimeter(ShapePoints(shape), ShapeParts(shape));
}

double ShapeArea(const TShapeRecord* shape) { return PolygonArea(ShapePoints(shape), ShapeParts(shape), true); }

TFlatPoint ShapeCentroid(const TShapeRecord* shape) {
  // A point shape keeps its coordinates in X and Y rather than in a point array, so it is handled
  // first.
  if (const TPointShape* point = AsPointShape(shape)) return {point->X, point->Y};
  return PointsCentroid(ShapePoints(shape));
}

TFlatRect ShapeBounds(const TShapeRecord* shape) {
  if (const TPointShape* point = AsPointShape(shape)) return PointFlatRect({point->X, point->Y});
  if (const TPointSetShape* set = AsPointSetShape(shape)) return set->Bounds;
  return EmptyFlatRect;
}

TFlatPoint ShapeBoundsCenter(const TShapeRecord* shape) {
  if (const TPointShape* point = AsPointShape(shape)) return {point->X, point->Y};
  if (const TPointSetShape* set = AsPointSetShape(shape)) return FlatRectCenter(set->Bounds);
  return EmptyFlatPoint;
}

double PolygonDistance(const TFlatPoint& p, const TShapeRecord* shape, double insideValue) {
  return PartsDistance(p, ShapePoints(shape), ShapeParts(shape), true, insideValue);
}

double PolylineDistance(const TFlatPoint& p, const TShapeRecord* shape) {
  return PartsDistance(p, ShapePoints(shape), ShapeParts(shape), false, 0);
}

double PointSetShapeDistance(const TFlatPoint& p, const TShapeRecord* shape) {
  return PointSetDistance(p, ShapePoints(shape));
}

double PointShapeDistance(const TFlatPoint& p, const TShapeRecord* shape) {
  const TPointShape* point = AsPointShape(shape);
  return point ? FlatDistance(p, {point->X, point->Y}) : MaxDistance;
}

double ShapeDistance(const TFlatPoint& p, const TShapeRecord* shape) {
  if (!shape) return MaxDistance;
  // The full kind is compared, not ShapeBaseKind, so other kinds get MaxDistance, which
  // FindNearestObjectByScan can never accept. IsFindableKind in the object index lists the same
  // four kinds; adding one here alone would make indexed and scanned searches disagree.
  switch (shape->Kind()) {
    case skPoint: return PointShapeDistance(p, shape);
    case skPolyLine: return PolylineDistance(p, shape);
    case skPolygon: return PolygonDistance(p, shape, 0);
    case skMultiPoint: return PointSetShapeDistance(p, shape);
    default: return MaxDistance;
  }
}

}  // namespace orvix
