// Clipping and region records. Clip regions live in painter pixels, as GDI
// keeps them in device pixels; TClipState keeps the caller's clip underneath.

#include "emf/player/emf_playback.h"
#include "emf/player/stock_objects.h"

namespace orvix::emf {

namespace {

// A one-pixel frame along the inside of `region`: the region less its interior.
QRegion InnerFrame(const QRegion& region) {
  QRegion inner = region.intersected(region.translated(1, 0)).intersected(region.translated(-1, 0));
  inner = inner.intersected(region.translated(0, 1)).intersected(region.translated(0, -1));
  return region.subtracted(inner);
}

}  // namespace

void TEmfPlayback::ClipRect(const TEmfRect& box, bool intersect) {
  const QRect r = DeviceBox(box);
  const QRegion region(r.isValid() ? r : QRect());
  FClip.Combine(FDc, region, intersect ? gdi::RgnAnd : gdi::RgnDiff);
}

void TEmfPlayback::OffsetClip(const TEmfPoint& offset) {
  const QPointF v = FToDevice.map(QPointF(offset.X, offset.Y)) - FToDevice.map(QPointF(0, 0));
  FClip.Offset(FDc, v);
}

void TEmfPlayback::SelectClipRegion(std::uint32_t, const TEmfClipRegionArgs& args) {
  if (!args.Region) {
    // No region: only RGN_COPY is meaningful and it removes the clip.
    if (args.Mode == gdi::RgnCopy) {
      FDc.HasClip = false;
      FClip.Apply(FDc);
    }
    return;
  }
  // These rectangles are device pixels of the picture, not logical units.
  const TEmfRegion& source = *args.Region;
  QRegion region;
  for (const TEmfRect& r : source.Rects) {
    const QRect mapped = FInit.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom))).toAlignedRect();
    region += mapped;
  }
  FClip.Combine(FDc, region, args.Mode);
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

void TEmfPlayback::RegionOp(std::uint32_t type, const TEmfPaintRegionArgs& args) {
  const QRegion region = DeviceRegion(args.Region);
  FPaint.ApplyRop();
  FPainter->save();
  if (type == rec::InvertRgn) {
    FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& r : region) FPainter->fillRect(r, Qt::black);
  } else if (type == rec::PaintRgn) {
    if (FPaint.PrepareBrush())
      for (const QRect& r : region) FPainter->fillRect(r, FPaint.Brush());
  } else if (const TEmfBrush* b = HandleBrush(args.Brush)) {
    const QBrush brush = FPaint.MakeBrush(*b);
    for (const QRect& r : type == rec::FrameRgn ? InnerFrame(region) : region) FPainter->fillRect(r, brush);
  }
  FPainter->restore();
}

const TEmfBrush* TEmfPlayback::HandleBrush(std::uint32_t handle) const {
  const TEmfBrush* b = nullptr;
  if (handle & gdi::StockFlag)
    b = &StockBrush(handle & ~gdi::StockFlag);
  else if (handle < FObjects.size() && FObjects[handle].Kind == TEmfObject::Kind::Brush)
    b = static_cast<const TEmfBrush*>(FObjects[handle].Object);
  return b && b->Style != gdi::BsNull ? b : nullptr;
}

}  // namespace orvix::emf
