// Region arithmetic of clip records, and clip regions on the painter.

#include "emf/player/clip_state.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

constexpr int kMaxClipRects = 1 << 16;

// Stands for "everything" where GDI's region arithmetic starts from no clip.
const QRegion& Everything() {
  static const QRegion all(QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30));
  return all;
}

// Keeps the part of a closed polygon on one side of the line x == at (y == at
// unless `alongX`), adding edges along the line where it is cut. Inside the
// kept half-plane every point keeps its winding number, so both fill rules
// give the same area there.
QPolygonF ClipHalfPlane(const QPolygonF& in, bool alongX, double at, bool keepGreater) {
  QPolygonF out;
  if (in.isEmpty()) return out;
  auto coord = [&](const QPointF& p) { return alongX ? p.x() : p.y(); };
  auto inside = [&](const QPointF& p) { return keepGreater ? coord(p) >= at : coord(p) <= at; };
  QPointF a = in.last();
  for (const QPointF& b : in) {
    if (inside(a) != inside(b)) {
      const QPointF cut = a + (b - a) * ((at - coord(a)) / (coord(b) - coord(a)));
      out << (alongX ? QPointF(at, cut.y()) : QPointF(cut.x(), at));
    }
    if (inside(b)) out << b;
    a = b;
  }
  return out;
}

QPolygonF ClipToRect(const QPolygonF& polygon, const QRectF& rect) {
  if (rect.contains(polygon.boundingRect())) return polygon;
  QPolygonF kept = ClipHalfPlane(polygon, true, rect.left(), true);
  kept = ClipHalfPlane(kept, true, rect.right(), false);
  kept = ClipHalfPlane(kept, false, rect.top(), true);
  return ClipHalfPlane(kept, false, rect.bottom(), false);
}

}  // namespace

TClipState::TClipState(const QPainter& painter, const QRectF& target) {
  const QRectF limit(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
  QRectF shown = target;
  bool invertible = false;
  const QTransform toPainter = painter.combinedTransform().inverted(&invertible);
  if (painter.device() && invertible) {
    const QRectF device = toPainter.mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    if (std::isfinite(device.width()) && std::isfinite(device.height())) shown = device;
  }
  shown &= limit;
  const double margin = std::max(shown.width(), shown.height());
  FRegionBound = shown.adjusted(-margin, -margin, margin, margin) & limit;
}

void TClipState::Attach(QPainter& painter) {
  FPainter = &painter;
  FCallerClipped = painter.hasClipping();
  if (FCallerClipped) FCallerClip = painter.clipPath();
}

void TClipState::Offset(TDcState& dc, QPointF v) {
  if (!dc.HasClip) return;
  const QPoint by(int(std::lround(std::clamp(v.x(), -1e7, 1e7))), int(std::lround(std::clamp(v.y(), -1e7, 1e7))));
  // Offsets add up record by record; a region pushed out of the coordinate range is gone anyway.
  const QRect moved = dc.Clip.boundingRect().translated(by);
  if (std::abs(moved.left()) > (1 << 29) || std::abs(moved.top()) > (1 << 29) || std::abs(moved.right()) > (1 << 29) ||
      std::abs(moved.bottom()) > (1 << 29))
    dc.Clip = QRegion();
  else
    dc.Clip.translate(by);
  Apply(dc);
}

void TClipState::Combine(TDcState& dc, const QRegion& region, std::uint32_t mode) {
  const QRegion& current = dc.HasClip ? dc.Clip : Everything();
  switch (mode) {
    case gdi::RgnAnd: dc.Clip = current.intersected(region); break;
    case gdi::RgnOr:
      if (!dc.HasClip) return;  // already everything
      dc.Clip = current.united(region);
      break;
    case gdi::RgnXor: dc.Clip = current.xored(region); break;
    case gdi::RgnDiff: dc.Clip = current.subtracted(region); break;
    case gdi::RgnCopy: dc.Clip = region; break;
    default: return;
  }
  // Region arithmetic can multiply rectangles; past this a damaged picture
  // gets the region's bounds rather than unbounded work on every draw.
  if (dc.Clip.rectCount() > kMaxClipRects) dc.Clip = QRegion(dc.Clip.boundingRect());
  dc.HasClip = true;
  Apply(dc);
}

void TClipState::Apply(const TDcState& dc) {
  const bool clipped = dc.HasClip || dc.HasMeta;
  if (!clipped) {
    if (FCallerClipped) FPainter->setClipPath(FCallerClip, Qt::ReplaceClip);
    else FPainter->setClipping(false);
    return;
  }
  QRegion effective = dc.HasClip ? dc.Clip : dc.Meta;
  if (dc.HasClip && dc.HasMeta) effective = effective.intersected(dc.Meta);
  if (FCallerClipped) {
    FPainter->setClipPath(FCallerClip, Qt::ReplaceClip);
    FPainter->setClipRegion(effective, Qt::IntersectClip);
  } else {
    FPainter->setClipRegion(effective, Qt::ReplaceClip);
  }
}

QRegion TClipState::PathRegion(const QPainterPath& path, std::uint32_t polyFillMode) const {
  QRegion region;
  const Qt::FillRule rule = polyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill;
  for (const QPolygonF& polygon : path.toFillPolygons()) {
    // Making a region costs time by the rows it spans: a huge path is cut to
    // what can show first.
    const QPolygonF kept = ClipToRect(polygon, FRegionBound);
    if (kept.size() < 3) continue;
    const QRegion part(kept.toPolygon(), rule);
    region = rule == Qt::OddEvenFill ? region.xored(part) : region.united(part);
  }
  return region;
}

}  // namespace orvix::emf
