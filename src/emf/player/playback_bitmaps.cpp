// Bitmap transfers with their raster operations, and gradient fills.

#include "emf/player/emf_playback.h"

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

constexpr std::uint32_t kSrcCopy = 0x00CC0020, kPatCopy = 0x00F00021, kBlackness = 0x00000042,
                        kWhiteness = 0x00FF0062, kDstInvert = 0x00550009, kPatInvert = 0x005A0049;

QPainter::CompositionMode SourceRop(std::uint32_t rop) {
  switch (rop) {
    case 0x008800C6: return QPainter::RasterOp_SourceAndDestination;     // SRCAND
    case 0x00EE0086: return QPainter::RasterOp_SourceOrDestination;      // SRCPAINT
    case 0x00660046: return QPainter::RasterOp_SourceXorDestination;     // SRCINVERT
    case 0x00330008: return QPainter::RasterOp_NotSource;                // NOTSRCCOPY
    case 0x00440328: return QPainter::RasterOp_SourceAndNotDestination;  // SRCERASE
    case 0x001100A6: return QPainter::RasterOp_NotSourceAndNotDestination;  // NOTSRCERASE
    case 0x00BB0226: return QPainter::RasterOp_NotSourceOrDestination;   // MERGEPAINT
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Largest gradient raster drawn in one piece, in pixels.
constexpr qint64 kMaxGradientPixels = 1 << 24;

// `image` with one more column and row, copies of its last ones.
QImage WithEdgeRepeated(const QImage& image) {
  if (image.isNull()) return image;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(source.width() + 1, source.height() + 1, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(std::min(y, source.height() - 1)));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    std::copy(from, from + source.width(), to);
    to[source.width()] = from[source.width() - 1];
  }
  return out;
}

// `image` with every pixel opaque.
QImage Opaque(QImage image) {
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
  return image;
}

// `image` with the pixels of colour `key` (alpha ignored) transparent.
QImage WithoutColor(const QImage& image, QRgb key) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  key &= 0xFFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
  }
  return out;
}

// `image` transparent where the monochrome `mask` is black; image pixel (x, y)
// meets mask pixel (x + dx, y + dy).
QImage Masked(const QImage& image, const TEmfBitmap& mask, qint64 dx, qint64 dy) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const qint64 my = y + dy;
    for (int x = 0; x < out.width(); ++x) {
      const qint64 mx = x + dx;
      if (mx >= 0 && my >= 0 && mx < mask.Width && my < mask.Height &&
          (mask.Pixels[std::size_t(my * mask.Width + mx)] & 0xFFFFFF) == 0)
        row[x] = 0;
    }
  }
  return out;
}

// Mirrors the part of `source` that lies on `image`. The source keeps its
// full extent, mirrored into the copy's frame, so that drawImage trims the
// destination for what lies off the bitmap as it does unmirrored. False
// when nothing of the source is on the bitmap.
bool Mirror(QImage& image, QRectF& source, bool mirrorX, bool mirrorY) {
  const QRect kept = (source & QRectF(image.rect())).toAlignedRect();
  if (kept.isEmpty()) return false;
  image = image.copy(kept).mirrored(mirrorX, mirrorY);
  source.translate(-kept.topLeft());
  if (mirrorX) source.moveLeft(kept.width() - source.right());
  if (mirrorY) source.moveTop(kept.height() - source.bottom());
  return true;
}

QColor VertexColor(const TEmfTriVertex& v) { return QColor(v.Red >> 8, v.Green >> 8, v.Blue >> 8); }

}  // namespace

void TEmfPlayback::Blt(std::uint32_t type, const TEmfBlt& b) {
  const QPoint p1 = ToDevice(b.Dest.Left, b.Dest.Top);
  const QPoint p2 = BltFarCorner(type, b, p1);
  const QRect dest = QRect(p1, p2 - QPoint(1, 1)).normalized();
  if (dest.width() <= 0 || dest.height() <= 0) return;
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const bool drawn = b.Bitmap < 0 ? (FillWithoutSource(b.Rop, dest), false)
                                  : DrawSource(type, b, dest, p2.x() < p1.x(), p2.y() < p1.y());
  EndTransfer(drawn);
}

void TEmfPlayback::EndTransfer(bool drewImage) {
  FPainter->restore();
  FPaint.ForgetRop();
  // The painter is taken to have lost its pen and brush after an image.
  if (drewImage) FPaint.PenChanged(), FPaint.BrushChanged();
}

QPoint TEmfPlayback::BltFarCorner(std::uint32_t type, const TEmfBlt& b, const QPoint& origin) const {
  // SETDIBITSTODEVICE copies pixel for pixel, unscaled even by the playback.
  if (type == rec::SetDIBitsToDevice)
    return QPoint(int(std::clamp<qint64>(qint64(origin.x()) + b.Dest.Right, -(1 << 30), 1 << 30)),
                  int(std::clamp<qint64>(qint64(origin.y()) + b.Dest.Bottom, -(1 << 30), 1 << 30)));
  return ToDevice(double(b.Dest.Left) + b.Dest.Right, double(b.Dest.Top) + b.Dest.Bottom);
}

void TEmfPlayback::FillWithoutSource(std::uint32_t rop, const QRect& dest) {
  switch (rop) {
    case kBlackness: FPainter->fillRect(dest, Qt::black); break;
    case kWhiteness: FPainter->fillRect(dest, Qt::white); break;
    case kDstInvert:
      FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
      FPainter->fillRect(dest, Qt::black);
      break;
    case kPatCopy:
    case kPatInvert:
      FPaint.BrushChanged();
      if (FPaint.PrepareBrush()) {
        FPainter->setCompositionMode(rop == kPatInvert ? QPainter::RasterOp_SourceXorDestination
                                                       : QPainter::CompositionMode_SourceOver);
        FPainter->fillRect(dest, FPaint.Brush());
      }
      break;
    default: break;
  }
}

bool TEmfPlayback::DrawSource(std::uint32_t type, const TEmfBlt& b, const QRect& dest, bool destMirroredX,
                              bool destMirroredY) {
  QRectF source = BltSourceRect(type, b);
  // A negative extent on one side only mirrors the picture.
  const bool mirrorX = destMirroredX != (source.width() < 0);
  const bool mirrorY = destMirroredY != (source.height() < 0);
  source = source.normalized();
  QImage image = BltSourceImage(type, b);
  if (type == rec::AlphaBlend) FPainter->setOpacity(int((b.BlendFunction >> 16) & 0xFF) / 255.0);
  else UseSourceRop(type == rec::MaskBlt ? b.Rop & 0x00FFFFFF : b.Rop);
  if ((mirrorX || mirrorY) && !Mirror(image, source, mirrorX, mirrorY)) return false;
  PlaceImage(type, b, image, source, dest);
  return true;
}

QRectF TEmfPlayback::BltSourceRect(std::uint32_t type, const TEmfBlt& b) const {
  const QRectF source(b.Source.Left, b.Source.Top, b.Source.Right, b.Source.Bottom);
  // The DIB records have no source transform.
  if (type == rec::StretchDIBits || type == rec::SetDIBitsToDevice) return source;
  const TEmfXForm& x = b.SourceXForm;
  const QTransform m(x.M11, x.M12, x.M21, x.M22, x.Dx, x.Dy);
  if (!m.isInvertible() || !std::isfinite(m.m11() + m.m12() + m.m21() + m.m22() + m.dx() + m.dy())) return source;
  return m.mapRect(source);
}

QImage TEmfPlayback::BltSourceImage(std::uint32_t type, const TEmfBlt& b) const {
  const TEmfBitmap& bitmap = FList.Bitmaps[std::size_t(b.Bitmap)];
  QImage image = FPaint.BitmapImage(bitmap, false);
  if (type == rec::AlphaBlend && ((b.BlendFunction >> 24) & 1)) return image;  // blended per pixel
  // Without per-pixel blending the alpha bytes mean nothing.
  if (bitmap.HasAlpha) image = Opaque(image);
  if (type == rec::TransparentBlt) image = WithoutColor(image, Color(b.TransparentColor).rgb());
  // Where the mask is 0 the background operation applies; 0xAA keeps the destination.
  if (type == rec::MaskBlt && b.Mask >= 0 && ((b.Rop >> 24) & 0xFF) == 0xAA)
    image = Masked(image, FList.Bitmaps[std::size_t(b.Mask)], qint64(b.MaskOrigin.X) - b.Source.Left,
                   qint64(b.MaskOrigin.Y) - b.Source.Top);
  return image;
}

void TEmfPlayback::UseSourceRop(std::uint32_t rop) {
  const QPainter::CompositionMode mode = SourceRop(rop);
  if (mode != QPainter::CompositionMode_SourceOver && FPaint.RasterOps()) FPainter->setCompositionMode(mode);
}

void TEmfPlayback::PlaceImage(std::uint32_t type, const TEmfBlt& b, QImage image, QRectF source, const QRect& dest) {
  // HALFTONE interpolates; the other modes drop or repeat pixels, and so does
  // ALPHABLEND whatever the mode. GDI's interpolation samples the source at
  // x * ratio, Qt's at pixel centres: the source shifts by the difference, onto
  // a copy whose last row and column repeat so that the shift still covers the
  // destination to its edges.
  const bool halftone = FDc.StretchMode == 4 && type != rec::AlphaBlend;
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, halftone);
  if (halftone && AxisAligned()) {
    const double rx = source.width() / dest.width(), ry = source.height() / dest.height();
    source.translate(0.5 * (1 - rx), 0.5 * (1 - ry));
    image = WithEdgeRepeated(image);
  }
  if (AxisAligned()) {
    FPainter->drawImage(QRectF(dest), image, source);
  } else {
    FPainter->setWorldTransform(FToDevice, true);
    FPainter->drawImage(QRectF(b.Dest.Left, b.Dest.Top, b.Dest.Right, b.Dest.Bottom), image, source);
  }
}

void TEmfPlayback::PlgBlt(const TEmfBlt& b) {
  const QRectF source = BltSourceRect(rec::PlgBlt, b).normalized();
  if (b.Bitmap < 0 || source.isEmpty()) return;
  // The source's top-left, top-right and bottom-left corners go to the three
  // points; the fourth follows.
  // The sides are taken in double: corners far apart overflow an int.
  const TEmfPoint* p = b.Corners;
  const double w = source.width(), h = source.height();
  const QTransform onto((double(p[1].X) - p[0].X) / w, (double(p[1].Y) - p[0].Y) / w, (double(p[2].X) - p[0].X) / h,
                        (double(p[2].Y) - p[0].Y) / h, p[0].X, p[0].Y);
  const QTransform place = QTransform::fromTranslate(-source.left(), -source.top()) * onto * FToDevice;
  const double sum = place.m11() + place.m12() + place.m21() + place.m22() + place.dx() + place.dy();
  if (!place.isInvertible() || !std::isfinite(sum)) return;
  QImage image = BltSourceImage(rec::PlgBlt, b);
  // Where the mask is 0 the destination stays.
  if (b.Mask >= 0)
    image = Masked(image, FList.Bitmaps[std::size_t(b.Mask)], qint64(b.MaskOrigin.X) - b.Source.Left,
                   qint64(b.MaskOrigin.Y) - b.Source.Top);
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, FDc.StretchMode == 4);
  FPainter->setWorldTransform(place, true);
  FPainter->drawImage(source, image, source);
  EndTransfer(true);
}

void TEmfPlayback::GradientFill(const TEmfGradient& g) {
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (g.Mode != 2) {
    for (std::size_t i = 0; i + 1 < g.Indices.size(); i += 2) {
      const TEmfTriVertex& a = g.Vertices[g.Indices[i]];
      const TEmfTriVertex& c = g.Vertices[g.Indices[i + 1]];
      const QPoint p1 = ToDevice(a.X, a.Y), p2 = ToDevice(c.X, c.Y);
      const QRect r = QRect(p1, p2 - QPoint(1, 1)).normalized();
      QLinearGradient gradient(p1, g.Mode == 0 ? QPointF(p2.x(), p1.y()) : QPointF(p1.x(), p2.y()));
      gradient.setColorAt(0, VertexColor(a));
      gradient.setColorAt(1, VertexColor(c));
      FPainter->fillRect(r, gradient);
    }
    FPainter->restore();
    FPaint.ForgetRop();
    return;
  }
  // Triangles are shaded per pixel from the three vertex colours.
  for (std::size_t i = 0; i + 2 < g.Indices.size(); i += 3) {
    const TEmfTriVertex* v[3] = {&g.Vertices[g.Indices[i]], &g.Vertices[g.Indices[i + 1]], &g.Vertices[g.Indices[i + 2]]};
    QPointF p[3];
    for (int k = 0; k < 3; ++k) p[k] = ToDevice(v[k]->X, v[k]->Y);
    QRect box = QPolygonF({p[0], p[1], p[2]}).boundingRect().toAlignedRect();
    if (FPainter->device()) box &= QRect(0, 0, FPainter->device()->width(), FPainter->device()->height());
    const qint64 pixels = qint64(box.width()) * box.height();
    if (box.isEmpty() || pixels > kMaxGradientPixels || pixels > FGradientBudget) continue;
    FGradientBudget -= pixels;
    const double det = (p[1].y() - p[2].y()) * (p[0].x() - p[2].x()) + (p[2].x() - p[1].x()) * (p[0].y() - p[2].y());
    if (det == 0) continue;
    QImage tile(box.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(0);
    for (int y = 0; y < box.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
      for (int x = 0; x < box.width(); ++x) {
        const double px = box.left() + x + 0.5, py = box.top() + y + 0.5;
        const double w0 = ((p[1].y() - p[2].y()) * (px - p[2].x()) + (p[2].x() - p[1].x()) * (py - p[2].y())) / det;
        const double w1 = ((p[2].y() - p[0].y()) * (px - p[2].x()) + (p[0].x() - p[2].x()) * (py - p[2].y())) / det;
        const double w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        auto mix = [&](std::uint16_t TEmfTriVertex::*channel) {
          return std::clamp(int((w0 * (v[0]->*channel) + w1 * (v[1]->*channel) + w2 * (v[2]->*channel)) / 256), 0, 255);
        };
        row[x] = qRgb(mix(&TEmfTriVertex::Red), mix(&TEmfTriVertex::Green), mix(&TEmfTriVertex::Blue));
      }
    }
    FPainter->drawImage(box.topLeft(), tile);
  }
  FPainter->restore();
  FPaint.ForgetRop();
}

}  // namespace orvix::emf
