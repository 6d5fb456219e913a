#include "viewer/layer_raster.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>

#include <QPainter>

#include "emf/emf_records.h"
#include "emf/player/emf_player.h"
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
  std::size_t h = std::hash<const void*>()(K.Mapping.Picture);
  for (int v : {K.Mapping.Width, K.Mapping.Height, K.Mapping.Ratio100, K.Column, K.Row})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

TLayerRaster::TLayerRaster(std::size_t Budget) : FBudget(Budget) {
  // One thread: the frames keep the other cores.
  FPool.setMaxThreadCount(1);
  FPool.setThreadPriority(QThread::LowPriority);
}

TLayerRaster::~TLayerRaster() { Clear(); }

TLayerRaster::TMapping TLayerRaster::MappingOf(const emf::TEmfPicture& Picture, const QRectF& Target, qreal Ratio) {
  return {&Picture, int(Target.width()), int(Target.height()), int(std::lround(Ratio * 100))};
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

bool TLayerRaster::DrawFromTiles(QPainter& Canvas, const emf::TEmfPicture& Picture, const QRectF& Target,
                                 const QRectF& Area) {
  Collect();
  const qreal ratio = Canvas.device()->devicePixelRatioF();
  const TMapping mapping = MappingOf(Picture, Target, ratio);
  const QRect tiles = TilesMeeting(Target, Area);
  std::vector<std::pair<QPoint, const QImage*>> shown;
  for (int row = tiles.top(); row <= tiles.bottom(); ++row)
    for (int column = tiles.left(); column <= tiles.right(); ++column) {
      const QImage* image = Find({mapping, column, row});
      if (!image) return false;
      if (!image->isNull()) shown.emplace_back(QPoint(column, row), image);
    }
  // Taken here: the bits of an image being painted are its own, not shared.
  auto& canvas = *static_cast<QImage*>(Canvas.device());
  uchar* bits = canvas.bits();
  const qsizetype line = canvas.bytesPerLine();
  const double dx = Canvas.worldTransform().dx(), dy = Canvas.worldTransform().dy();
  const QRect clip = DeviceRect(Area, dx, dy, ratio);
  // Each tile writes pixels of its own.
  RunTogether(shown.size(), [&](std::size_t I) {
    const QPointF logical = LogicalRect(Target, QRect(shown[I].first, QSize(1, 1))).topLeft();
    const QPoint at = DeviceRect(QRectF(logical, QSizeF(1, 1)), dx, dy, ratio).topLeft();
    CopyOpaque(*shown[I].second, bits, line, canvas.size(), at, clip);
  });
  TilesDrawn += shown.size();
  return true;
}

bool TLayerRaster::Pending(const TMapping& Mapping, QPoint Tile) const {
  const auto covers = [&](const std::shared_ptr<TJob>& Job) {
    return Job->Mapping == Mapping && !Job->Cancelled && Job->Tiles.contains(Tile);
  };
  return std::any_of(FRunning.begin(), FRunning.end(), covers) || std::any_of(FWanted.begin(), FWanted.end(), covers);
}

void TLayerRaster::Want(const std::shared_ptr<const emf::TEmfPicture>& Picture, const QRectF& Target,
                        const QRectF& Area, const QPainter& Canvas) {
  Collect();
  const qreal ratio = Canvas.device()->devicePixelRatioF();
  const TMapping mapping = MappingOf(*Picture, Target, ratio);
  const QRect tiles = TilesMeeting(Target, Area);
  QRect missing;
  for (int row = tiles.top(); row <= tiles.bottom(); ++row)
    for (int column = tiles.left(); column <= tiles.right(); ++column)
      if (!FTiles.contains({mapping, column, row}) && !Pending(mapping, {column, row}))
        missing |= QRect(column, row, 1, 1);
  if (missing.isEmpty()) return;
  auto job = std::make_shared<TJob>();
  job->Picture = Picture;
  job->Mapping = mapping;
  job->Target = Target;
  job->Tiles = missing;
  job->Ratio = ratio;
  FWanted.push_back(std::move(job));
}

void TLayerRaster::MakeWanted() {
  if (FWanted.empty()) return;
  // The view moved on to another scale: what was being made for the last
  // one is not worth the core it takes from this one.
  for (const auto& running : FRunning) {
    const bool wanted = std::any_of(FWanted.begin(), FWanted.end(), [&](const std::shared_ptr<TJob>& Job) {
      return Job->Mapping == running->Mapping;
    });
    if (!wanted) running->Cancelled = true;
  }
  for (auto& job : FWanted) {
    FRunning.push_back(job);
    FPool.start([job, inbox = FInbox] {
      Make(*job);
      const std::lock_guard lock(inbox->Lock);
      inbox->Done.push_back(job);
    });
  }
  FWanted.clear();
}

void TLayerRaster::Make(TJob& Job) {
  try {
    const QRect logical = LogicalRect(Job.Target, Job.Tiles);
    QImage scratch(logical.size() * Job.Ratio, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull()) return;
    scratch.setDevicePixelRatio(Job.Ratio);
    scratch.fill(0);
    {
      QPainter painter(&scratch);
      painter.translate(-logical.topLeft());
      emf::TEmfPlay play(Job.Picture, Job.Target, QRectF(logical));
      // In short steps, so that giving up takes effect at once.
      using namespace std::chrono_literals;
      while (!play.Resume(painter, emf::TEmfPlay::TClock::now() + 10ms))
        if (Job.Cancelled) return;
    }
    const int side = int(TileSize * Job.Ratio);
    for (int row = Job.Tiles.top(); row <= Job.Tiles.bottom(); ++row)
      for (int column = Job.Tiles.left(); column <= Job.Tiles.right(); ++column) {
        if (Job.Cancelled) return;
        const QRect rect(QPoint((column - Job.Tiles.left()) * side, (row - Job.Tiles.top()) * side), QSize(side, side));
        const TCoverage coverage = CoverageOf(scratch, rect);
        if (coverage == TCoverage::Blended) {
          // Pixels that are not opaque would be blended with what lies beneath.
          Job.Blended = true;
          Job.Made.clear();
          return;
        }
        Job.Made.emplace_back(QPoint(column, row), coverage == TCoverage::Opaque ? scratch.copy(rect) : QImage());
      }
  } catch (...) {
    // Out of memory: nothing is made, and the layer stays vectors.
    Job.Made.clear();
  }
}

void TLayerRaster::Collect() {
  std::vector<std::shared_ptr<TJob>> done;
  {
    const std::lock_guard lock(FInbox->Lock);
    done.swap(FInbox->Done);
  }
  for (const auto& job : done) {
    std::erase(FRunning, job);
    if (job->Cancelled) continue;
    if (job->Blended) FOpaque[job->Picture.get()] = false;
    for (auto& [tile, image] : job->Made) Store({job->Mapping, tile.x(), tile.y()}, std::move(image));
  }
}

void TLayerRaster::WaitForTiles() {
  FPool.waitForDone();
  Collect();
}

void TLayerRaster::Clear() {
  for (const auto& job : FRunning) job->Cancelled = true;
  FPool.waitForDone();
  {
    const std::lock_guard lock(FInbox->Lock);
    FInbox->Done.clear();
  }
  FRunning.clear();
  FWanted.clear();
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

}  // namespace orvix
