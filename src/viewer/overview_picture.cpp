#include "viewer/overview_picture.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include "viewer/run_together.h"
#include "viewer/system_colors.h"

namespace orvix {
namespace {

// Decoded tiles kept at most; past it the cache starts afresh.
constexpr std::size_t MaxDecodedBytes = std::size_t(96) << 20;

QSize TileSize(const TOverviewLevel& Level, int Index) {
  const int c = Index % Level.Columns(), r = Index / Level.Columns();
  return {std::min(Level.TileSize, Level.Width - c * Level.TileSize),
          std::min(Level.TileSize, Level.Height - r * Level.TileSize)};
}

// A tile that is not a PNG of its own size draws as background.
QImage DecodeTile(std::span<const uint8_t> Bytes, QSize Size) {
  if (Bytes.empty()) return {};
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  if (reader.size() != Size) return {};
  QImage image = reader.read();
  if (image.size() != Size) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TOverviewPicture::TOverviewPicture(TMapOverview Overview)
    : FOverview(std::move(Overview)), FBackground(ColorFromMapValue(FOverview.BackgroundColor)) {}

std::size_t TOverviewPicture::LevelFor(double DeviceScale) const {
  std::size_t best = 0;
  double nearest = HUGE_VAL;
  for (std::size_t i = 0; i < FOverview.Levels.size(); ++i) {
    const double away = std::abs(std::log(FOverview.Levels[i].Scale(FOverview.Area) / DeviceScale));
    if (away < nearest) best = i, nearest = away;
  }
  return best;
}

const QImage& TOverviewPicture::Tile(std::size_t Level, int Index) { return FTiles[{Level, Index}]; }

void TOverviewPicture::DecodeTiles(std::size_t Level, const std::vector<int>& Indexes) {
  std::vector<int> missing;
  for (int i : Indexes)
    if (!FTiles.contains({Level, i})) missing.push_back(i);
  if (missing.empty()) return;
  const TOverviewLevel& level = FOverview.Levels[Level];
  std::vector<QImage> decoded(missing.size());
  RunTogether(missing.size(), [&](std::size_t I) {
    decoded[I] = DecodeTile(level.Tiles[std::size_t(missing[I])], TileSize(level, missing[I]));
  });
  std::size_t bytes = 0;
  for (const QImage& image : decoded) bytes += std::size_t(image.sizeInBytes());
  if (FTileBytes + bytes > MaxDecodedBytes) {
    // What this view needs is decoded again below; the rest goes.
    std::map<std::pair<std::size_t, int>, QImage> kept;
    FTileBytes = 0;
    for (int i : Indexes)
      if (auto it = FTiles.find({Level, i}); it != FTiles.end()) {
        FTileBytes += std::size_t(it->second.sizeInBytes());
        kept.insert(std::move(*it));
      }
    FTiles = std::move(kept);
  }
  for (std::size_t i = 0; i < missing.size(); ++i) FTiles[{Level, missing[i]}] = std::move(decoded[i]);
  FTileBytes += bytes;
}

void TOverviewPicture::Draw(QPainter& Canvas, const QRectF& Rect, const TFlatPoint& Origin, double Scale) {
  Canvas.fillRect(Rect, FBackground);
  if (!(Scale > 0) || !std::isfinite(Scale)) return;
  const qreal ratio = Canvas.device() ? Canvas.device()->devicePixelRatioF() : 1.0;
  const std::size_t index = LevelFor(Scale * ratio);
  const TOverviewLevel& level = FOverview.Levels[index];
  const TFlatRect& e = FOverview.Area;
  // Screen pixels per level pixel, and where the level's top-left lands.
  const double k = Scale / level.Scale(e);
  const double ox = (e.Left - Origin.X) * Scale, oy = (Origin.Y - e.Top) * Scale;
  const double step = level.TileSize * k;
  const auto first = [step](double from) { return int(std::floor(from / step)); };
  const int c0 = std::max(0, first(Rect.left() - ox)), c1 = std::min(level.Columns() - 1, first(Rect.right() - ox));
  const int r0 = std::max(0, first(Rect.top() - oy)), r1 = std::min(level.Rows() - 1, first(Rect.bottom() - oy));
  std::vector<int> shown;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) shown.push_back(r * level.Columns() + c);
  DecodeTiles(index, shown);
  Canvas.save();
  Canvas.setClipRect(Rect, Qt::IntersectClip);
  Canvas.setRenderHint(QPainter::SmoothPixmapTransform, k != 1.0);
  for (int i : shown) {
    const QImage& tile = Tile(index, i);
    if (tile.isNull()) continue;
    const int c = i % level.Columns(), r = i / level.Columns();
    const QRectF target(ox + c * step, oy + r * step, tile.width() * k, tile.height() * k);
    Canvas.drawImage(target, tile);
  }
  Canvas.restore();
}

}  // namespace orvix
