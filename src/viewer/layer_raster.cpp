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

bool IsWhole(double v) { return v == std::floor(v); }

// The tiles, as columns and rows from the target's top-left corner, that
// meet Area.
QRect TilesMeeting(const QRectF& target, const QRectF& area) {
  const double t = TLayerRaster::kTileSize;
  const int left = int(std::floor((area.left() - target.left()) / t));
  const int top = int(std::floor((area.top() - target.top()) / t));
  const int right = int(std::ceil((area.right() - target.left()) / t));
  const int bottom = int(std::ceil((area.bottom() - target.top()) / t));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Logical rectangle of tiles Tiles.
QRect LogicalRect(const QRectF& target, const QRect& tiles) {
  const int t = TLayerRaster::kTileSize;
  return QRect(int(target.left()) + tiles.left() * t, int(target.top()) + tiles.top() * t, tiles.width() * t,
               tiles.height() * t);
}

// Whether a record of this type paints the same opaque pixels whatever lies
// beneath and wherever the device's origin is.
bool OpaqueRecord(const emf::TEmfDisplayList& list, const emf::TEmfOp& op) {
  namespace rec = emf::rec;
  switch (op.Type) {
    case rec::SetRop2: return list.Args<emf::TEmfValueArgs>(op).Value == 13;  // R2_COPYPEN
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

bool PlainBrush(std::uint32_t style) { return style == emf::gdi::BsSolid || style == emf::gdi::BsNull; }

// The device pixels of logical Rect on a canvas under a translation by
// (Dx, Dy) at Ratio.
QRect DeviceRect(const QRectF& rect, double dx, double dy, qreal ratio) {
  const int left = int(std::floor((rect.left() + dx) * ratio));
  const int top = int(std::floor((rect.top() + dy) * ratio));
  const int right = int(std::ceil((rect.right() + dx) * ratio));
  const int bottom = int(std::ceil((rect.bottom() + dy) * ratio));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Copies the opaque pixels of Tile, whose top-left device pixel lands on
// At, onto the canvas pixels Bits (Lines bytes a row, Size pixels) within
// Clip: exactly what drawing the records there left.
void CopyOpaque(const QImage& tile, uchar* bits, qsizetype lines, QSize size, QPoint at, const QRect& clip) {
  const QRect rect = QRect(at, tile.size()).intersected(clip).intersected(QRect(QPoint(0, 0), size));
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine(y - at.y())) + (rect.left() - at.x());
    auto* to = reinterpret_cast<QRgb*>(bits + y * lines) + rect.left();
    for (int x = 0; x < rect.width(); ++x) to[x] = from[x] >= 0xFF000000u ? from[x] : to[x];
  }
}

enum class TCoverage { Empty, Opaque, Blended };

TCoverage CoverageOf(const QImage& image, const QRect& rect) {
  QRgb any = 0, blended = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + rect.left();
    // Alpha 0 and 255 are the only ones that turn 0 here.
    for (int x = 0; x < rect.width(); ++x) {
      any |= line[x];
      blended |= ((line[x] >> 24) + 1) & 0xFE;
    }
  }
  return blended ? TCoverage::Blended : any ? TCoverage::Opaque : TCoverage::Empty;
}

}  // namespace

std::size_t TLayerRaster::TKeyHash::operator()(const TKey& k) const {
  std::size_t h = std::hash<const void*>()(k.Mapping.Picture);
  for (int v : {k.Mapping.Width, k.Mapping.Height, k.Mapping.Ratio100, k.Column, k.Row})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

TLayerRaster::TLayerRaster(std::size_t budget) : FBudget(budget) {
  // One thread: the frames keep the other cores.
  FPool.setMaxThreadCount(1);
  FPool.setThreadPriority(QThread::LowPriority);
}

TLayerRaster::~TLayerRaster() { Clear(); }

TLayerRaster::TMapping TLayerRaster::MappingOf(const emf::TEmfPicture& picture, const QRectF& target, qreal ratio) {
  return {&picture, int(target.width()), int(target.height()), int(std::lround(ratio * 100))};
}

bool TLayerRaster::Suits(const QPainter& canvas, const emf::TEmfPicture& picture, const QRectF& target,
                         const QRectF& area) {
  if (!Enabled || target.isEmpty() || area.isEmpty()) return false;
  const QPaintDevice* device = canvas.device();
  if (!device || device->devType() != QInternal::Image || static_cast<const QImage*>(device)->depth() != 32)
    return false;
  // Tiles land on whole device pixels only under a whole translation.
  const QTransform& t = canvas.worldTransform();
  const qreal ratio = device->devicePixelRatioF();
  if (t.type() > QTransform::TxTranslate || !IsWhole(t.dx()) || !IsWhole(t.dy()) || !IsWhole(ratio)) return false;
  if (!IsWhole(target.left()) || !IsWhole(target.top()) || !IsWhole(target.width()) || !IsWhole(target.height()))
    return false;
  if (canvas.compositionMode() != QPainter::CompositionMode_SourceOver || canvas.opacity() != 1) return false;
  // Records spread evenly over the picture, as far as anyone can tell; the
  // tiles of one view must fit the cache with room to spare.
  const QRectF seen = area.intersected(target);
  if (seen.isEmpty()) return false;
  const double pixels = seen.width() * seen.height() * ratio * ratio;
  const double inView = picture.RecordsRead() * seen.width() * seen.height() / (target.width() * target.height());
  if (inView < pixels * RecordsPerPixel) return false;
  const QRect tiles = TilesMeeting(target, area);
  const double tileBytes = double(kTileSize) * kTileSize * ratio * ratio * 4;
  if (double(tiles.width()) * tiles.height() * tileBytes > double(FBudget) / 2) return false;
  return OpaqueOnly(picture);
}

bool TLayerRaster::OpaqueOnly(const emf::TEmfPicture& picture) {
  auto [it, fresh] = FOpaque.try_emplace(&picture, false);
  if (!fresh) return it->second;
  const emf::TEmfDisplayList& list = picture.List();
  bool opaque = std::all_of(list.Ops().begin(), list.Ops().end(),
                            [&list](const emf::TEmfOp& op) { return OpaqueRecord(list, op); });
  opaque = opaque && std::all_of(list.Brushes.begin(), list.Brushes.end(),
                                 [](const emf::TEmfBrush& b) { return PlainBrush(b.Style); });
  opaque = opaque && std::all_of(list.Pens.begin(), list.Pens.end(),
                                 [](const emf::TEmfPen& p) { return !p.Extended || PlainBrush(p.BrushStyle); });
  it->second = opaque;
  return opaque;
}

bool TLayerRaster::DrawFromTiles(QPainter& painter, const emf::TEmfPicture& picture, const QRectF& target,
                                 const QRectF& area) {
  Collect();
  const qreal ratio = painter.device()->devicePixelRatioF();
  const TMapping mapping = MappingOf(picture, target, ratio);
  const QRect tiles = TilesMeeting(target, area);
  std::vector<std::pair<QPoint, const QImage*>> shown;
  for (int row = tiles.top(); row <= tiles.bottom(); ++row)
    for (int column = tiles.left(); column <= tiles.right(); ++column) {
      const QImage* image = Find({mapping, column, row});
      if (!image) return false;
      if (!image->isNull()) shown.emplace_back(QPoint(column, row), image);
    }
  // Taken here: the bits of an image being painted are its own, not shared.
  auto& canvas = *static_cast<QImage*>(painter.device());
  uchar* bits = canvas.bits();
  const qsizetype line = canvas.bytesPerLine();
  const double dx = painter.worldTransform().dx(), dy = painter.worldTransform().dy();
  const QRect clip = DeviceRect(area, dx, dy, ratio);
  // Each tile writes pixels of its own.
  RunTogether(shown.size(), [&](std::size_t i) {
    const QPointF logical = LogicalRect(target, QRect(shown[i].first, QSize(1, 1))).topLeft();
    const QPoint at = DeviceRect(QRectF(logical, QSizeF(1, 1)), dx, dy, ratio).topLeft();
    CopyOpaque(*shown[i].second, bits, line, canvas.size(), at, clip);
  });
  TilesDrawn += shown.size();
  return true;
}

bool TLayerRaster::Pending(const TMapping& mapping, QPoint tile) const {
  const auto covers = [&](const std::shared_ptr<TJob>& job) {
    return job->Mapping == mapping && !job->Cancelled && job->Tiles.contains(tile);
  };
  return std::any_of(FRunning.begin(), FRunning.end(), covers) || std::any_of(FWanted.begin(), FWanted.end(), covers);
}

void TLayerRaster::Want(const std::shared_ptr<const emf::TEmfPicture>& picture, const QRectF& target,
                        const QRectF& area, const QPainter& canvas) {
  Collect();
  const qreal ratio = canvas.device()->devicePixelRatioF();
  const TMapping mapping = MappingOf(*picture, target, ratio);
  const QRect tiles = TilesMeeting(target, area);
  QRect missing;
  for (int row = tiles.top(); row <= tiles.bottom(); ++row)
    for (int column = tiles.left(); column <= tiles.right(); ++column)
      if (!FTiles.contains({mapping, column, row}) && !Pending(mapping, {column, row}))
        missing |= QRect(column, row, 1, 1);
  if (missing.isEmpty()) return;
  auto job = std::make_shared<TJob>();
  job->Picture = picture;
  job->Mapping = mapping;
  job->Target = target;
  job->Tiles = missing;
  job->Ratio = ratio;
  FWanted.push_back(std::move(job));
}

void TLayerRaster::MakeWanted() {
  if (FWanted.empty()) return;
  // The view moved on to another scale: what was being made for the last
  // one is not worth the core it takes from this one.
  for (const auto& running : FRunning) {
    const bool wanted = std::any_of(FWanted.begin(), FWanted.end(), [&](const std::shared_ptr<TJob>& job) {
      return job->Mapping == running->Mapping;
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

void TLayerRaster::Make(TJob& job) {
  try {
    const QRect logical = LogicalRect(job.Target, job.Tiles);
    QImage scratch(logical.size() * job.Ratio, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull()) return;
    scratch.setDevicePixelRatio(job.Ratio);
    scratch.fill(0);
    {
      QPainter painter(&scratch);
      painter.translate(-logical.topLeft());
      emf::TEmfPlay play(job.Picture, job.Target, QRectF(logical));
      // In short steps, so that giving up takes effect at once.
      using namespace std::chrono_literals;
      while (!play.Resume(painter, emf::TEmfPlay::TClock::now() + 10ms))
        if (job.Cancelled) return;
    }
    const int side = int(kTileSize * job.Ratio);
    for (int row = job.Tiles.top(); row <= job.Tiles.bottom(); ++row)
      for (int column = job.Tiles.left(); column <= job.Tiles.right(); ++column) {
        if (job.Cancelled) return;
        const QRect rect(QPoint((column - job.Tiles.left()) * side, (row - job.Tiles.top()) * side), QSize(side, side));
        const TCoverage coverage = CoverageOf(scratch, rect);
        if (coverage == TCoverage::Blended) {
          // Pixels that are not opaque would be blended with what lies beneath.
          job.Blended = true;
          job.Made.clear();
          return;
        }
        job.Made.emplace_back(QPoint(column, row), coverage == TCoverage::Opaque ? scratch.copy(rect) : QImage());
      }
  } catch (...) {
    // Out of memory: nothing is made, and the layer stays vectors.
    job.Made.clear();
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

const QImage* TLayerRaster::Find(const TKey& key) {
  const auto it = FTiles.find(key);
  if (it == FTiles.end()) return nullptr;
  FOrder.splice(FOrder.begin(), FOrder, it->second);
  return &it->second->Image;
}

void TLayerRaster::Store(const TKey& key, QImage image) {
  if (const auto it = FTiles.find(key); it != FTiles.end()) {
    FBytes -= std::size_t(it->second->Image.sizeInBytes());
    FOrder.erase(it->second);
    FTiles.erase(it);
  }
  FBytes += std::size_t(image.sizeInBytes());
  FOrder.push_front({key, std::move(image)});
  FTiles.emplace(key, FOrder.begin());
  ++TilesMade;
  Evict();
}

void TLayerRaster::SetBudget(std::size_t bytes) {
  FBudget = bytes;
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
