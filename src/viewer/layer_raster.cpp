#include "viewer/layer_raster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include <QPainter>

#include "emf/emf_records.h"
#include "viewer/run_together.h"

namespace orvix {
namespace {

bool IsWhole(double V) { return V == std::floor(V); }

// The tiles, as columns and rows from the target's top-left corner, that
// meet Area.
QRect TilesMeeting(const QRectF& Target, const QRectF& Area) {
  const double t = TLayerRaster::TileSize;
  const int left = int(std::floor((Area.left() - Target.left()) / t));
  const int top = int(std::floor((Area.top() - Target.top()) / t));
  const int right = int(std::ceil((Area.right() - Target.left()) / t));
  const int bottom = int(std::ceil((Area.bottom() - Target.top()) / t));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Logical rectangle of tiles Tiles.
QRect LogicalRect(const QRectF& Target, const QRect& Tiles) {
  const int t = TLayerRaster::TileSize;
  return QRect(int(Target.left()) + Tiles.left() * t, int(Target.top()) + Tiles.top() * t, Tiles.width() * t,
               Tiles.height() * t);
}

// Whether a record of this type paints the same opaque pixels whatever lies
// beneath and wherever the device's origin is.
bool OpaqueRecord(const emf::TEmfDisplayList& List, const emf::TEmfOp& Op) {
  namespace rec = emf::rec;
  switch (Op.Type) {
    case rec::SetRop2: return List.Args<emf::TEmfValueArgs>(Op).Value == 13;  // R2_COPYPEN
    // Text is blended with what lies beneath; bitmaps and gradients may be
    // translucent or combined with the destination; patterns and brush
    // origins depend on the device's origin.
    case rec::ExtTextOutW: case rec::BitBlt: case rec::StretchBlt: case rec::MaskBlt: case rec::PlgBlt:
    case rec::AlphaBlend: case rec::TransparentBlt: case rec::StretchDIBits: case rec::SetDIBitsToDevice:
    case rec::GradientFill: case rec::InvertRgn: case rec::SetBrushOrgEx: case rec::CreateMonoBrush:
    case rec::CreateDIBPatternBrushPt:
      return false;
    default: return true;
  }
}

bool PlainBrush(std::uint32_t Style) { return Style == emf::gdi::BsSolid || Style == emf::gdi::BsNull; }

// The device pixels of logical Rect on a canvas under a translation by
// (Dx, Dy) at Ratio.
QRect DeviceRect(const QRectF& Rect, double Dx, double Dy, qreal Ratio) {
  const int left = int(std::floor((Rect.left() + Dx) * Ratio));
  const int top = int(std::floor((Rect.top() + Dy) * Ratio));
  const int right = int(std::ceil((Rect.right() + Dx) * Ratio));
  const int bottom = int(std::ceil((Rect.bottom() + Dy) * Ratio));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Copies the opaque pixels of Tile, whose top-left device pixel lands on
// At, onto the canvas pixels Bits (Lines bytes a row, Size pixels) within
// Clip: exactly what drawing the records there left.
void CopyOpaque(const QImage& Tile, uchar* Bits, qsizetype Lines, QSize Size, QPoint At, const QRect& Clip) {
  const QRect rect = QRect(At, Tile.size()).intersected(Clip).intersected(QRect(QPoint(0, 0), Size));
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(Tile.constScanLine(y - At.y())) + (rect.left() - At.x());
    auto* to = reinterpret_cast<QRgb*>(Bits + y * Lines) + rect.left();
    for (int x = 0; x < rect.width(); ++x) to[x] = from[x] >= 0xFF000000u ? from[x] : to[x];
  }
}

enum class TCoverage { Empty, Opaque, Blended };

TCoverage CoverageOf(const QImage& Image, const QRect& Rect) {
  QRgb any = 0, blended = 0;
  for (int y = Rect.top(); y <= Rect.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y)) + Rect.left();
    // Alpha 0 and 255 are the only ones that turn 0 here.
    for (int x = 0; x < Rect.width(); ++x) {
      any |= line[x];
      blended |= ((line[x] >> 24) + 1) & 0xFE;
    }
  }
  return blended ? TCoverage::Blended : any ? TCoverage::Opaque : TCoverage::Empty;
}

}  // namespace

std::size_t TLayerRaster::TKeyHash::operator()(const TKey& K) const {
  std::size_t h = std::hash<const void*>()(K.Picture);
  for (int v : {K.Width, K.Height, K.Ratio100, K.Column, K.Row}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

TLayerRaster::TKey TLayerRaster::KeyOf(const emf::TEmfPicture& Picture, const QRectF& Target, qreal Ratio,
                                       QPoint Tile) {
  return {&Picture, int(Target.width()), int(Target.height()), int(std::lround(Ratio * 100)), Tile.x(), Tile.y()};
}

bool TLayerRaster::Suits(const QPainter& Canvas, const emf::TEmfPicture& Picture, const QRectF& Target,
                         const QRectF& Area) {
  if (!Enabled || Target.isEmpty() || Area.isEmpty()) return false;
  const QPaintDevice* device = Canvas.device();
  if (!device || device->devType() != QInternal::Image || static_cast<const QImage*>(device)->depth() != 32)
    return false;
  // Tiles land on whole device pixels only under a whole translation.
  const QTransform& t = Canvas.worldTransform();
  const qreal ratio = device->devicePixelRatioF();
  if (t.type() > QTransform::TxTranslate || !IsWhole(t.dx()) || !IsWhole(t.dy()) || !IsWhole(ratio)) return false;
  if (!IsWhole(Target.left()) || !IsWhole(Target.top()) || !IsWhole(Target.width()) || !IsWhole(Target.height()))
    return false;
  if (Canvas.compositionMode() != QPainter::CompositionMode_SourceOver || Canvas.opacity() != 1) return false;
  // Records spread evenly over the picture, as far as anyone can tell; the
  // tiles of one view must fit the cache with room to spare.
  const QRectF seen = Area.intersected(Target);
  if (seen.isEmpty()) return false;
  const double pixels = seen.width() * seen.height() * ratio * ratio;
  const double inView = Picture.RecordsRead() * seen.width() * seen.height() / (Target.width() * Target.height());
  if (inView < pixels * RecordsPerPixel) return false;
  const QRect tiles = TilesMeeting(Target, Area);
  const double tileBytes = double(TileSize) * TileSize * ratio * ratio * 4;
  if (double(tiles.width()) * tiles.height() * tileBytes > double(FBudget) / 2) return false;
  return OpaqueOnly(Picture);
}

bool TLayerRaster::OpaqueOnly(const emf::TEmfPicture& Picture) {
  auto [it, fresh] = FOpaque.try_emplace(&Picture, false);
  if (!fresh) return it->second;
  const emf::TEmfDisplayList& list = Picture.List();
  bool opaque = std::all_of(list.Ops().begin(), list.Ops().end(),
                            [&list](const emf::TEmfOp& Op) { return OpaqueRecord(list, Op); });
  opaque = opaque && std::all_of(list.Brushes.begin(), list.Brushes.end(),
                                 [](const emf::TEmfBrush& B) { return PlainBrush(B.Style); });
  opaque = opaque && std::all_of(list.Pens.begin(), list.Pens.end(),
                                 [](const emf::TEmfPen& P) { return !P.Extended || PlainBrush(P.BrushStyle); });
  it->second = opaque;
  return opaque;
}

std::unique_ptr<TRasterPlay> TLayerRaster::Play(std::shared_ptr<const emf::TEmfPicture> Picture,
                                                const QRectF& Target, const QRectF& Area, const QPainter& Canvas) {
  return std::make_unique<TRasterPlay>(*this, std::move(Picture), Target, Area, Canvas.device()->devicePixelRatioF());
}

void TLayerRaster::Clear() {
  FTiles.clear();
  FOrder.clear();
  FOpaque.clear();
  FBytes = 0;
}

const QImage* TLayerRaster::Find(const TKey& Key) {
  const auto it = FTiles.find(Key);
  if (it == FTiles.end()) return nullptr;
  FOrder.splice(FOrder.begin(), FOrder, it->second);
  return &it->second->Image;
}

void TLayerRaster::Store(const TKey& Key, QImage Image) {
  if (const auto it = FTiles.find(Key); it != FTiles.end()) {
    FBytes -= std::size_t(it->second->Image.sizeInBytes());
    FOrder.erase(it->second);
    FTiles.erase(it);
  }
  FBytes += std::size_t(Image.sizeInBytes());
  FOrder.push_front({Key, std::move(Image)});
  FTiles.emplace(Key, FOrder.begin());
  ++TilesMade;
  Evict();
}

void TLayerRaster::SetBudget(std::size_t Bytes) {
  FBudget = Bytes;
  Evict();
}

void TLayerRaster::Evict() {
  while (FBytes > FBudget && !FOrder.empty()) {
    const TTile& last = FOrder.back();
    FBytes -= std::size_t(last.Image.sizeInBytes());
    FTiles.erase(last.Key);
    FOrder.pop_back();
  }
}

TRasterPlay::TRasterPlay(TLayerRaster& Raster, std::shared_ptr<const emf::TEmfPicture> Picture,
                         const QRectF& Target, const QRectF& Area, qreal Ratio)
    : FRaster(Raster), FPicture(std::move(Picture)), FTarget(Target), FArea(Area), FRatio(Ratio) {
  const QRect tiles = TilesMeeting(Target, Area);
  for (int row = tiles.top(); row <= tiles.bottom(); ++row)
    for (int column = tiles.left(); column <= tiles.right(); ++column) {
      const QPoint tile(column, row);
      if (const QImage* image = FRaster.Find(TLayerRaster::KeyOf(*FPicture, Target, Ratio, tile)))
        FFound.emplace_back(tile, *image);
      else
        FMissing |= QRect(tile, QSize(1, 1));
    }
}

bool TRasterPlay::Resume(QPainter& Canvas, TClock::time_point Deadline) {
  if (!FMissing.isEmpty()) {
    const QRect logical = LogicalRect(FTarget, FMissing);
    if (!FPlay) {
      FScratch = QImage(logical.size() * FRatio, QImage::Format_ARGB32_Premultiplied);
      if (FScratch.isNull()) throw std::bad_alloc();
      FScratch.setDevicePixelRatio(FRatio);
      FScratch.fill(0);
    }
    QPainter scratch(&FScratch);
    scratch.translate(-logical.topLeft());
    const QRectF area(logical);
    if (!FPlay)
      FPlay = std::make_unique<TBandedPlay>(FPicture, FTarget, area,
                                            TBandedPlay::BandsFor(scratch, area, FTarget, *FPicture));
    if (!FPlay->Resume(scratch, Deadline)) return false;
  }
  Finish(Canvas);
  return true;
}

void TRasterPlay::Finish(QPainter& Canvas) {
  const int side = int(TLayerRaster::TileSize * FRatio);
  std::vector<std::pair<QPoint, QImage>> made;
  for (int row = FMissing.top(); row <= FMissing.bottom(); ++row)
    for (int column = FMissing.left(); column <= FMissing.right(); ++column) made.push_back({QPoint(column, row), {}});
  std::vector<TCoverage> coverage(made.size());
  // Tile by tile at the same time: the window's last frame waits for this.
  RunTogether(made.size(), [&](std::size_t I) {
    const QPoint at((made[I].first.x() - FMissing.left()) * side, (made[I].first.y() - FMissing.top()) * side);
    coverage[I] = CoverageOf(FScratch, QRect(at, QSize(side, side)));
    if (coverage[I] == TCoverage::Opaque) made[I].second = FScratch.copy(QRect(at, QSize(side, side)));
  });
  if (std::find(coverage.begin(), coverage.end(), TCoverage::Blended) != coverage.end()) {
    // Pixels that are not opaque would be blended with what lies beneath:
    // this time as a drawing does, never again from tiles.
    FRaster.FOpaque[FPicture.get()] = false;
    Canvas.save();
    Canvas.setClipRect(FArea, Qt::IntersectClip);
    Canvas.drawImage(LogicalRect(FTarget, FMissing).topLeft(), FScratch);
    Canvas.restore();
    return;
  }
  FScratch = QImage();
  std::vector<const std::pair<QPoint, QImage>*> shown;
  for (const auto& tile : FFound)
    if (!FMissing.contains(tile.first)) shown.push_back(&tile);
  for (const auto& tile : made) shown.push_back(&tile);
  std::erase_if(shown, [](const auto* Tile) { return Tile->second.isNull(); });
  // Taken here: the bits of an image being painted are its own, not shared.
  auto& canvas = *static_cast<QImage*>(Canvas.device());
  uchar* bits = canvas.bits();
  const qsizetype line = canvas.bytesPerLine();
  const double dx = Canvas.worldTransform().dx(), dy = Canvas.worldTransform().dy();
  const QRect clip = DeviceRect(FArea, dx, dy, FRatio);
  // Each tile writes pixels of its own.
  RunTogether(shown.size(), [&](std::size_t I) {
    const QPointF logical = LogicalRect(FTarget, QRect(shown[I]->first, QSize(1, 1))).topLeft();
    const QPoint at = DeviceRect(QRectF(logical, QSizeF(1, 1)), dx, dy, FRatio).topLeft();
    CopyOpaque(shown[I]->second, bits, line, canvas.size(), at, clip);
  });
  FRaster.TilesDrawn += shown.size();
  for (auto& [tile, image] : made) FRaster.Store(TLayerRaster::KeyOf(*FPicture, FTarget, FRatio, tile), std::move(image));
}

}  // namespace orvix
