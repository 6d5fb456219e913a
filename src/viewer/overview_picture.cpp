/*
 * Draws a tiled raster of the map, held at several resolutions, for a given origin and scale. Draw
 * fills the background, picks a level, works out which tiles the rectangle touches, has
 * DecodeTiles bring them into FTiles and then paints them. Tiles of different levels share that
 * one cache, and FTileBytes has to follow its contents, since the count decides when older tiles
 * are dropped.
 */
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
constexpr std::size_t kMaxDecodedBytes = std::size_t(96) << 20;

// Tiles in the last column and row are cut to what is left: with a width of 600 and tiles of 256,
// column 2 is 600 - 512 = 88 wide.
QSize TileSize(const TOverviewLevel& level, int index) {
  const int c = index % level.Columns(), r = index / level.Columns();
  return {std::min(level.TileSize, level.Width - c * level.TileSize),
          std::min(level.TileSize, level.Height - r * level.TileSize)};
}

// A tile that is not a PNG of its own size draws as background.
QImage DecodeTile(std::span<const uint8_t> bytes, QSize size) {
  if (bytes.empty()) return {};
  // The array only refers to the caller's bytes without copying them, so they must outlive the
  // reader.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  // The size comes from the header, so a wrong picture is refused before its pixels are decoded;
  // the check after read() catches a failed decode, which gives a null image.
  if (reader.size() != size) return {};
  QImage image = reader.read();
  if (image.size() != size) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TOverviewPicture::TOverviewPicture(TMapOverview overview)
    : FOverview(std::move(overview)), FBackground(ColorFromMapValue(FOverview.BackgroundColor)) {}

std::size_t TOverviewPicture::LevelFor(double deviceScale) const {
  std::size_t best = 0;
  double nearest = HUGE_VAL;
  for (std::size_t i = 0; i < FOverview.Levels.size(); ++i) {
    // Logarithms compare ratios, not differences: for a wanted scale of 3, level 4 (ratio 1.33)
    // beats level 2 (ratio 1.5), though both are 1 away. On a tie the earlier level stays.
    const double away = std::abs(std::log(FOverview.Levels[i].Scale(FOverview.Area) / deviceScale));
    if (away < nearest) best = i, nearest = away;
  }
  return best;
}

// An index never decoded would insert a null image here, so DecodeTiles has to run first for the
// same level and indexes.
const QImage& TOverviewPicture::Tile(std::size_t level, int index) { return FTiles[{level, index}]; }

void TOverviewPicture::DecodeTiles(std::size_t levelIndex, const std::vector<int>& indexes) {
  std::vector<int> missing;
  for (int i : indexes)
    if (!FTiles.contains({levelIndex, i})) missing.push_back(i);
  if (missing.empty()) return;
  const TOverviewLevel& level = FOverview.Levels[levelIndex];
  std::vector<QImage> decoded(missing.size());
  // Each call writes only its own slot and FTiles is changed only afterwards, so the calls share
  // no written data.
  RunTogether(missing.size(), [&](std::size_t i) {
    decoded[i] = DecodeTile(level.Tiles[std::size_t(missing[i])], TileSize(level, missing[i]));
  });
  std::size_t bytes = 0;
  for (const QImage& image : decoded) bytes += std::size_t(image.sizeInBytes());
  if (FTileBytes + bytes > kMaxDecodedBytes) {
    // What this view needs is decoded again below; the rest goes.
    std::map<std::pair<std::size_t, int>, QImage> kept;
    FTileBytes = 0;
    for (int i : indexes)
      if (auto it = FTiles.find({levelIndex, i}); it != FTiles.end()) {
        // The size must be read before the next line moves the image out.
        FTileBytes += std::size_t(it->second.sizeInBytes());
        kept.insert(std::move(*it));
      }
    FTiles = std::move(kept);
  }
  // Null images are stored too, so a damaged tile is not tried again at each draw.
  for (std::size_t i = 0; i < missing.size(); ++i) FTiles[{levelIndex, missing[i]}] = std::move(decoded[i]);
  FTileBytes += bytes;
}

void TOverviewPicture::Draw(QPainter& canvas, const QRectF& rect, const TFlatPoint& origin, double scale) {
  canvas.fillRect(rect, FBackground);
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
  const std::size_t index = LevelFor(scale * ratio);
  const TOverviewLevel& level = FOverview.Levels[index];
  const TFlatRect& e = FOverview.Area;
  // Screen pixels per level pixel, and where the level's top-left lands.
  const double k = scale / level.Scale(e);
  // Y is turned over: flat coordinates grow upwards, canvas pixels downwards.
  const double ox = (e.Left - origin.X) * scale, oy = (origin.Y - e.Top) * scale;
  const double step = level.TileSize * k;
  const auto first = [step](double from) { return int(std::floor(from / step)); };
  // With a step of 128 and ox at 0, a left edge at 300 gives column 2. A rectangle wholly beside
  // the map leaves c1 below c0, so no tile is listed and the background remains.
  const int c0 = std::max(0, first(rect.left() - ox)), c1 = std::min(level.Columns() - 1, first(rect.right() - ox));
  const int r0 = std::max(0, first(rect.top() - oy)), r1 = std::min(level.Rows() - 1, first(rect.bottom() - oy));
  std::vector<int> shown;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) shown.push_back(r * level.Columns() + c);
  DecodeTiles(index, shown);
  canvas.save();
  canvas.setClipRect(rect, Qt::IntersectClip);
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, k != 1.0);
  for (int i : shown) {
    const QImage& tile = Tile(index, i);
    if (tile.isNull()) continue;
    const int c = i % level.Columns(), r = i / level.Columns();
    const QRectF target(ox + c * step, oy + r * step, tile.width() * k, tile.height() * k);
    canvas.drawImage(target, tile);
  }
  canvas.restore();
}

}  // namespace orvix
