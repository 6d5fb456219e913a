// Pens, brushes and mix modes of GDI as painter state.

#include "emf/player/pen_brush_cache.h"

#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

// Style patterns of pens, as GDI draws them: in pixels for cosmetic pens, in
// pen widths for geometric ones.
const QList<qreal>& DashPattern(std::uint32_t style, bool cosmetic) {
  // Entries alternate drawn and skipped lengths, starting with a drawn one. The lists are static
  // so that the returned reference stays valid after the call.
  static const QList<qreal> cosmeticDash{18, 6}, cosmeticDot{3, 3}, cosmeticDashDot{9, 6, 3, 6},
      cosmeticDashDotDot{9, 3, 3, 3, 3, 3}, alternate{1, 1};
  static const QList<qreal> dash{3, 1}, dot{1, 1}, dashDot{3, 1, 1, 1}, dashDotDot{3, 1, 1, 1, 1, 1};
  switch (style) {
    case gdi::PsDash: return cosmetic ? cosmeticDash : dash;
    case gdi::PsDot: return cosmetic ? cosmeticDot : dot;
    case gdi::PsDashDot: return cosmetic ? cosmeticDashDot : dashDot;
    case gdi::PsDashDotDot: return cosmetic ? cosmeticDashDotDot : dashDotDot;
    default: return alternate;
  }
}

// GDI's hatch patterns, one byte per row, high bit leftmost.
constexpr std::uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// These three mix modes have no case in RopMode: black and white work by replacing the colour in
// DcColor, and the no-op mode by making the pen and brush count as invisible.
constexpr std::uint32_t kR2Black = 1, kR2Nop = 11, kR2White = 16;

QPainter::CompositionMode RopMode(std::uint32_t rop2) {
  switch (rop2) {
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;  // R2_NOTMERGEPEN
    case 3: return QPainter::RasterOp_NotSourceAndDestination;     // R2_MASKNOTPEN
    case 4: return QPainter::RasterOp_NotSource;                   // R2_NOTCOPYPEN
    case 5: return QPainter::RasterOp_SourceAndNotDestination;     // R2_MASKPENNOT
    case 6: return QPainter::RasterOp_NotDestination;              // R2_NOT
    case 7: return QPainter::RasterOp_SourceXorDestination;        // R2_XORPEN
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;   // R2_NOTMASKPEN
    case 9: return QPainter::RasterOp_SourceAndDestination;        // R2_MASKPEN
    case 10: return QPainter::RasterOp_NotSourceXorDestination;    // R2_NOTXORPEN
    case 12: return QPainter::RasterOp_NotSourceOrDestination;     // R2_MERGENOTPEN
    case 14: return QPainter::RasterOp_SourceOrNotDestination;     // R2_MERGEPENNOT
    case 15: return QPainter::RasterOp_SourceOrDestination;        // R2_MERGEPEN
    default: return QPainter::CompositionMode_SourceOver;          // R2_COPYPEN, black, white
  }
}

}  // namespace

// The lowest byte is red, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33. Since the result
// depends on the mix mode, pens and brushes made from it go stale when the mode changes.
QColor DcColor(const TDcState& dc, std::uint32_t c) {
  if (dc.Rop2 == kR2Black) return QColor(0, 0, 0);
  if (dc.Rop2 == kR2White) return QColor(255, 255, 255);
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void TPenBrushCache::Attach(QPainter& painter) {
  FPainter = &painter;
  FRasterOps = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  FPainterPen = FPainterBrush = THeld::Unknown;
  // No mix mode has this value, so the next ApplyRop sets the mode on the new painter even if the
  // DC's mode is the same.
  FAppliedRop = ~0u;
  FPenDirty = FBrushDirty = true;
}

void TPenBrushCache::ApplyRop() {
  if (FAppliedRop == FDc.Rop2) return;
  FAppliedRop = FDc.Rop2;
  QPainter::CompositionMode mode = RopMode(FDc.Rop2);
  if (mode != QPainter::CompositionMode_SourceOver && !FRasterOps) mode = QPainter::CompositionMode_SourceOver;
  FPainter->setCompositionMode(mode);
  // The colours come from DcColor, which reads the mix mode, so both must be made again.
  FPenDirty = FBrushDirty = true;
}

// ApplyRop has to run before the dirty test because it may set the flag. The scale is not compared
// with the last one: a new scale alone keeps the old pen until PenChanged is called.
bool TPenBrushCache::PreparePen(double scaleX) {
  ApplyRop();
  if (!FPenDirty) return FPenVisible;
  FPenDirty = false;
  // The painter may still hold the previous pen; without this, UsePen would take it for the new
  // one and skip setting it.
  FPainterPen = THeld::Unknown;
  const TEmfPen& p = *FDc.Pen;
  FPenVisible = (p.Style & gdi::PsStyleMask) != gdi::PsNull && FDc.Rop2 != kR2Nop;
  // Reset here because MakePen and SetDashes only set these for the pens that need them.
  FPenGaps = FPenWide = false;
  FPenWidth = 1;
  if (!FPenVisible) return false;
  MakePen(p, scaleX);
  return true;
}

void TPenBrushCache::MakePen(const TEmfPen& p, double scaleX) {
  const bool geometricBit = (p.Style & gdi::PsGeometric) != 0;
  // Wider than any target could show: a hostile width must not make stroking crawl.
  double width = std::floor(std::min(std::abs(double(p.Width)) * scaleX, 65536.0) + 0.5);
  // An infinite product was already cut to 65536, so this catches NaN, as from zero width times an
  // infinite scale.
  if (!std::isfinite(width)) width = 1;
  // Even a geometric pen counts as cosmetic once it rounds to one pixel: width 3 at scale 0.4 is
  // 1.2, which rounds to 1.
  const bool cosmetic = (p.Extended && !geometricBit) || width <= 1;
  FPen = QPen(DcColor(FDc, p.Color));
  if (cosmetic) {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any painter transform.
    FPen.setWidth(0);
    FPen.setCapStyle(Qt::FlatCap);
  } else {
    FPenWide = true;
    FPenWidth = width;
    FPen.setWidthF(width);
    const std::uint32_t cap = p.Style & gdi::PsEndcapMask, join = p.Style & gdi::PsJoinMask;
    FPen.setCapStyle(cap == gdi::PsEndcapSquare ? Qt::SquareCap : cap == gdi::PsEndcapFlat ? Qt::FlatCap : Qt::RoundCap);
    FPen.setJoinStyle(join == gdi::PsJoinBevel ? Qt::BevelJoin : join == gdi::PsJoinMiter ? Qt::MiterJoin : Qt::RoundJoin);
    // GDI limits the miter from inner to outer corner, Qt from the centre line.
    FPen.setMiterLimit(FDc.MiterLimit / 2);
  }
  SetDashes(p, cosmetic, width, scaleX);
}

// A new QPen is solid, so a style that matches neither branch stays solid.
void TPenBrushCache::SetDashes(const TEmfPen& p, bool cosmetic, double width, double scaleX) {
  const std::uint32_t style = p.Style & gdi::PsStyleMask;
  // Old-style pens wider than a pixel are always solid.
  const bool styled = style >= gdi::PsDash && style <= gdi::PsDashDotDot && (cosmetic || p.Extended);
  if (styled || style == gdi::PsAlternate) {
    FPen.setDashPattern(DashPattern(style, cosmetic));
    FPenGaps = FDc.BkMode == gdi::Opaque;
  } else if (style == gdi::PsUserStyle && !p.Dashes.empty()) {
    QList<qreal> dashes;
    // Cosmetic entries are device pixels, geometric ones logical units.
    const double unit = cosmetic ? 1.0 : scaleX / std::max(width, 1.0);
    // Qt counts dashes in pen widths. With a geometric pen 4 pixels wide at scale 2 the unit is
    // 0.5, so an entry of 6 becomes 3 widths, or 12 pixels. The minimum keeps zero entries from
    // vanishing.
    for (std::uint32_t d : p.Dashes) dashes.append(std::max(d * unit, 0.5));
    // For example 3, 1, 2 becomes 3, 1, 2, 3, 1, 2, which gives Qt the even count it needs.
    if (dashes.size() % 2) dashes += QList<qreal>(dashes);  // odd patterns swap on and off each round
    FPen.setDashPattern(dashes);
  }
}

QImage TPenBrushCache::BitmapImage(const TEmfBitmap& b, bool monoFromDc) const {
  // The image borrows the bitmap's pixels without copying, so an unconverted result is valid only
  // while the bitmap lives.
  QImage view(reinterpret_cast<const uchar*>(b.Pixels.data()), b.Width, b.Height, b.Width * 4,
              b.HasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (!monoFromDc) return view;
  QImage image = view.convertToFormat(QImage::Format_ARGB32);
  const QRgb fore = DcColor(FDc, FDc.TextColor).rgb(), back = DcColor(FDc, FDc.BkColor).rgb();
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0 ? fore : back;
  }
  return image;
}

QBrush TPenBrushCache::MakeBrush(const TEmfBrush& b) const {
  QBrush brush;
  // The bound keeps the index inside kHatches; a higher hatch number falls through to a solid
  // brush.
  if (b.Style == gdi::BsHatched && b.Hatch < 6) {
    QImage tile(8, 8, QImage::Format_ARGB32);
    const QRgb fore = DcColor(FDc, b.Color).rgb();
    // Zero is fully transparent, so what lies under the gaps shows through.
    const QRgb back = FDc.BkMode == gdi::Opaque ? DcColor(FDc, FDc.BkColor).rgb() : 0;
    // Column 0 is the highest bit: row 1 of the forward diagonal is 0x40, which is set only at x =
    // 1, where the shift is 6.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile.setPixel(x, y, (kHatches[b.Hatch][y] >> (7 - x)) & 1 ? fore : back);
    brush = QBrush(tile);
  } else if ((b.Style == gdi::BsPattern || b.Style == gdi::BsDibPatternPt) && b.Bitmap >= 0) {
    const TEmfBitmap& bitmap = FList.Bitmaps[std::size_t(b.Bitmap)];
    // The deep copy lets the brush outlive the borrowed pixels.
    brush = QBrush(BitmapImage(bitmap, b.Style == gdi::BsPattern).copy());
  } else {
    return QBrush(DcColor(FDc, b.Color));
  }
  // Moves the tile grid so that a tile corner falls on the brush origin; solid brushes have
  // returned by now.
  if (!FDc.BrushOrigin.isNull()) brush.setTransform(QTransform::fromTranslate(FDc.BrushOrigin.x(), FDc.BrushOrigin.y()));
  return brush;
}

// Only makes the brush; UseBrush puts it on the painter. Changes to the background, text colour or
// brush origin also need BrushChanged first.
bool TPenBrushCache::PrepareBrush() {
  ApplyRop();
  if (!FBrushDirty) return FBrushVisible;
  FBrushDirty = false;
  FPainterBrush = THeld::Unknown;
  FBrushVisible = FDc.Brush->Style != gdi::BsNull && FDc.Rop2 != kR2Nop;
  if (FBrushVisible) FBrush = MakeBrush(*FDc.Brush);
  return FBrushVisible;
}

// Call after PreparePen, since this sets whatever FPen holds. Repeated calls with the same choice
// cost one comparison.
void TPenBrushCache::UsePen(bool stroke) {
  const THeld wanted = stroke ? THeld::Prepared : THeld::Nothing;
  if (FPainterPen == wanted) return;
  FPainter->setPen(stroke ? FPen : QPen(Qt::NoPen));
  FPainterPen = wanted;
}

void TPenBrushCache::UseBrush(bool fill) {
  const THeld wanted = fill ? THeld::Prepared : THeld::Nothing;
  if (FPainterBrush == wanted) return;
  FPainter->setBrush(fill ? FBrush : QBrush(Qt::NoBrush));
  FPainterBrush = wanted;
}

}  // namespace orvix::emf
