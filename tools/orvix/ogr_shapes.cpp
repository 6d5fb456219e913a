/*
 * Turns OGR geometries into shape records allocated on the caller's heap. AddShapes normalises
 * first: it skips empty geometries, makes surfaces into multipolygons and curves into straight
 * segments, then passes the result to AddLinear, which chooses the record by type. Members of a
 * collection go back through AddShapes, so nested collections work too. Lines and areas are
 * gathered as lists of parts and share Poly. After a false return, shapes added earlier remain in
 * `out`.
 */
#include "tools/orvix/ogr_shapes.h"

#include <algorithm>
#include <memory>

namespace orvix::tool {
namespace {

using TRing = std::vector<TFlatPoint>;

// Counts the format stores as 32-bit values, kept well inside them.
constexpr size_t kMaxCount = 0x7FFFFFF;

// With closedRing, the points (0,0) (10,0) (10,10) (0,0) come back as three. A ring of one point
// is kept, since its first and last point are the same one.
TRing Points(const OGRSimpleCurve& curve, bool closedRing) {
  TRing ring;
  ring.reserve(size_t(curve.getNumPoints()));
  for (int i = 0; i < curve.getNumPoints(); ++i) ring.push_back({curve.getX(i), curve.getY(i)});
  // Polygon parts are closed implicitly: no repeated first point.
  if (closedRing && ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  return ring;
}

TFlatRect BoundsOf(const std::vector<TRing>& parts) {
  TFlatRect b = EmptyFlatRect;
  for (const TRing& r : parts)
    for (const TFlatPoint& p : r) {
      // Y grows upwards here: Bottom takes the smallest Y and Top the largest.
      b.Left = std::min(b.Left, p.X), b.Right = std::max(b.Right, p.X);
      b.Bottom = std::min(b.Bottom, p.Y), b.Top = std::max(b.Top, p.Y);
    }
  return b;
}

// nullptr for no points at all; `ok` false when the counts do not fit.
TShapeRecord* Poly(TLocalHeap& heap, uint8_t kind, std::vector<TRing> parts, bool& ok) {
  // Empty parts go before anything is counted: lines of 3, 0 and 2 points become two parts with 5
  // points in total.
  std::erase_if(parts, [](const TRing& r) { return r.empty(); });
  size_t total = 0;
  for (const TRing& r : parts) total += r.size();
  if (total == 0) return nullptr;
  // Must come before the casts to int32_t below. A null result with `ok` untouched means there was
  // nothing to add, not a failure.
  if (total > kMaxCount || parts.size() > kMaxCount) return ok = false, nullptr;
  TPolyShape* shape = kind == skPolygon ? NewPolygonShape(&heap, int32_t(total), int32_t(parts.size()))
                                        : NewPolyLineShape(&heap, int32_t(total), int32_t(parts.size()));
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parts holds the length of each part, not its starting index: rings of 4 and 3 points store 4
    // and 3, and the second is copied to Points + 4.
    shape->Parts[i] = int32_t(parts[i].size());
    std::copy(parts[i].begin(), parts[i].end(), shape->Points + at);
    at += parts[i].size();
  }
  shape->Bounds = BoundsOf(parts);
  return shape;
}

// Rings of all polygons end up in one flat list, with nothing in it to mark a hole or the start of
// the next polygon.
void PolygonRings(const OGRPolygon& polygon, std::vector<TRing>& parts) {
  for (const OGRLinearRing* ring : polygon) parts.push_back(Points(*ring, true));
}

bool AddLinear(const OGRGeometry& g, TLocalHeap& heap, std::vector<TShapeRecord*>& out) {
  bool ok = true;
  TShapeRecord* shape = nullptr;
  // Flattening removes the Z and M variants of a type, so a 3D point takes the same case as a flat
  // one.
  switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: {
      const auto& p = *g.toPoint();
      TPointShape* point = NewPointShape(&heap);
      point->X = p.getX(), point->Y = p.getY();
      shape = point;
      break;
    }
    case wkbMultiPoint: {
      const auto& set = *g.toMultiPoint();
      // Checked before the points are copied, so empty members still count towards this limit.
      if (size_t(set.getNumGeometries()) > kMaxCount) return false;
      TRing points;
      // An empty member has no position and would otherwise add a false point to the shape and its
      // bounds.
      for (const OGRPoint* p : set)
        if (!p->IsEmpty()) points.push_back({p->getX(), p->getY()});
      if (points.empty()) break;
      TMultiPointShape* multi = NewMultiPointShape(&heap, int32_t(points.size()));
      std::copy(points.begin(), points.end(), multi->Points);
      multi->Bounds = BoundsOf({points});
      shape = multi;
      break;
    }
    case wkbLineString:
      shape = Poly(heap, skPolyLine, {Points(*g.toLineString(), false)}, ok);
      break;
    case wkbMultiLineString: {
      std::vector<TRing> parts;
      for (const OGRLineString* line : *g.toMultiLineString()) parts.push_back(Points(*line, false));
      shape = Poly(heap, skPolyLine, std::move(parts), ok);
      break;
    }
    case wkbPolygon:
    case wkbTriangle: {
      std::vector<TRing> parts;
      PolygonRings(*g.toPolygon(), parts);
      shape = Poly(heap, skPolygon, std::move(parts), ok);
      break;
    }
    case wkbMultiPolygon:
    case wkbPolyhedralSurface:
    case wkbTIN: {
      std::vector<TRing> parts;
      for (const OGRPolygon* polygon : *g.toMultiPolygon()) PolygonRings(*polygon, parts);
      shape = Poly(heap, skPolygon, std::move(parts), ok);
      break;
    }
    case wkbGeometryCollection:
      // The first member that fails ends the whole collection.
      for (const OGRGeometry* member : *g.toGeometryCollection())
        if (!AddShapes(*member, heap, out)) return false;
      return true;
    default:
      return false;
  }
  // A null shape with `ok` true, such as a line whose parts are all empty, adds nothing and still
  // succeeds.
  if (shape) out.push_back(shape);
  return ok;
}

}  // namespace

bool AddShapes(const OGRGeometry& geometry, TLocalHeap& heap, std::vector<TShapeRecord*>& out) {
  if (geometry.IsEmpty()) return true;
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  if (type == wkbPolyhedralSurface || type == wkbTIN) {
    // forceToMultiPolygon takes ownership of its argument, so it is given a clone and the caller's
    // geometry stays intact.
    std::unique_ptr<OGRGeometry> areas(OGRGeometryFactory::forceToMultiPolygon(geometry.clone()));
    return areas && AddLinear(*areas, heap, out);
  }
  if (!geometry.hasCurveGeometry()) return AddLinear(geometry, heap, out);
  // Arcs become chords at GDAL's default step of 4 degrees.
  const std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
  return linear && AddLinear(*linear, heap, out);
}

}  // namespace orvix::tool
