// Clipping and region records. Clip regions live in painter pixels, as GDI
// keeps them in device pixels; the caller's own clip stays underneath.

#include "emf/player/emf_playback.h"
#include "emf/player/stock_objects.h"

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

void TEmfPlayback::InitRegionBound(const QRectF& target) {
  const QRectF limit(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
  QRectF shown = target;
  bool invertible = false;
  const QTransform toPainter = FPainter->combinedTransform().inverted(&invertible);
  if (FPainter->device() && invertible) {
    const QRectF device = toPainter.mapRect(QRectF(0, 0, FPainter->device()->width(), FPainter->device()->height()));
    if (std::isfinite(device.width()) && std::isfinite(device.height())) shown = device;
  }
  shown &= limit;
  const double margin = std::max(shown.width(), shown.height());
  FRegionBound = shown.adjusted(-margin, -margin, margin, margin) & limit;
}

void TEmfPlayback::ClipRect(const std::int32_t* a, bool intersect) {
  const QRect r = DeviceBox(a);
  const QRegion region(r.isValid() ? r : QRect());
  CombineClip(region, intersect ? gdi::RgnAnd : gdi::RgnDiff);
}

void TEmfPlayback::OffsetClip(const std::int32_t* a) {
  if (!FDc.HasClip) return;
  const QPointF v = FToDevice.map(QPointF(a[0], a[1])) - FToDevice.map(QPointF(0, 0));
  const QPoint by(int(std::lround(std::clamp(v.x(), -1e7, 1e7))), int(std::lround(std::clamp(v.y(), -1e7, 1e7))));
  // Offsets add up record by record; a region pushed out of the coordinate range is gone anyway.
  const QRect moved = FDc.Clip.boundingRect().translated(by);
  if (std::abs(moved.left()) > (1 << 29) || std::abs(moved.top()) > (1 << 29) || std::abs(moved.right()) > (1 << 29) ||
      std::abs(moved.bottom()) > (1 << 29))
    FDc.Clip = QRegion();
  else
    FDc.Clip.translate(by);
  ApplyClip();
}

void TEmfPlayback::SelectClipRegion(const TEmfOp& op) {
  if (op.Arg == ~0u) {
    // No region: only RGN_COPY is meaningful and it removes the clip.
    if (op.Count == gdi::RgnCopy) {
      FDc.HasClip = false;
      ApplyClip();
    }
    return;
  }
  // These rectangles are device pixels of the picture, not logical units.
  const TEmfRegion& source = FList.Regions[op.Arg];
  QRegion region;
  for (const TEmfRect& r : source.Rects) {
    const QRect mapped = FInit.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom))).toAlignedRect();
    region += mapped;
  }
  CombineClip(region, op.Count);
}

void TEmfPlayback::CombineClip(const QRegion& region, std::uint32_t mode) {
  const QRegion& current = FDc.HasClip ? FDc.Clip : Everything();
  switch (mode) {
    case gdi::RgnAnd: FDc.Clip = current.intersected(region); break;
    case gdi::RgnOr:
      if (!FDc.HasClip) return;  // already everything
      FDc.Clip = current.united(region);
      break;
    case gdi::RgnXor: FDc.Clip = current.xored(region); break;
    case gdi::RgnDiff: FDc.Clip = current.subtracted(region); break;
    case gdi::RgnCopy: FDc.Clip = region; break;
    default: return;
  }
  // Region arithmetic can multiply rectangles; past this a damaged picture
  // gets the region's bounds rather than unbounded work on every draw.
  if (FDc.Clip.rectCount() > kMaxClipRects) FDc.Clip = QRegion(FDc.Clip.boundingRect());
  FDc.HasClip = true;
  ApplyClip();
}

void TEmfPlayback::ApplyClip() {
  const bool clipped = FDc.HasClip || FDc.HasMeta;
  if (!clipped) {
    if (FCallerClipped) FPainter->setClipPath(FCallerClip, Qt::ReplaceClip);
    else FPainter->setClipping(false);
    return;
  }
  QRegion effective = FDc.HasClip ? FDc.Clip : FDc.Meta;
  if (FDc.HasClip && FDc.HasMeta) effective = effective.intersected(FDc.Meta);
  if (FCallerClipped) {
    FPainter->setClipPath(FCallerClip, Qt::ReplaceClip);
    FPainter->setClipRegion(effective, Qt::IntersectClip);
  } else {
    FPainter->setClipRegion(effective, Qt::ReplaceClip);
  }
}

QRegion TEmfPlayback::DeviceRegion(const TEmfRegion& source) const {
  QRegion region;
  if (AxisAligned()) {
    for (const TEmfRect& r : source.Rects) region += DeviceBox(r);
    return region;
  }
  QPainterPath path;
  for (const TEmfRect& r : source.Rects) path.addRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)));
  return PathRegion(FToDevice.map(path));
}

QRegion TEmfPlayback::PathRegion(const QPainterPath& path) const {
  QRegion region;
  const Qt::FillRule rule = FDc.PolyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill;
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

void TEmfPlayback::RegionOp(const TEmfOp& op) {
  const QRegion region = DeviceRegion(FList.Regions[op.Arg]);
  ApplyRop();
  FPainter->save();
  if (op.Type == rec::InvertRgn) {
    FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : region) FPainter->fillRect(r, Qt::black);
    FPainter->restore();
    return;
  }
  QBrush brush;
  if (op.Type == rec::PaintRgn) {
    if (!PrepareBrush()) return FPainter->restore();
    brush = FPaint.Brush();
  } else {
    if (op.Count >= FObjects.size() && !(op.Count & gdi::StockFlag)) return FPainter->restore();
    const TEmfBrush* b = nullptr;
    if (op.Count & gdi::StockFlag) {
      b = &StockBrush(op.Count & ~gdi::StockFlag);
    } else if (FObjects[op.Count].Kind == TEmfObject::Kind::Brush) {
      b = static_cast<const TEmfBrush*>(FObjects[op.Count].Object);
    }
    if (!b || b->Style == gdi::BsNull) return FPainter->restore();
    brush = FPaint.MakeBrush(*b);
  }
  QRegion area = region;
  if (op.Type == rec::FrameRgn) {
    // A one-pixel frame: the region less its interior.
    QRegion inner = region.intersected(region.translated(1, 0)).intersected(region.translated(-1, 0));
    inner = inner.intersected(region.translated(0, 1)).intersected(region.translated(0, -1));
    area = region.subtracted(inner);
  }
  for (const QRect& r : area) FPainter->fillRect(r, brush);
  FPainter->restore();
}

}  // namespace orvix::emf
