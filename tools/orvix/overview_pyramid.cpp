/*
 * Draws the visible layers of a map into a few levels of PNG tiles. MakeMapOverview first turns
 * away locked and small maps, then has ShownLayers parse the pictures and measure two rectangles:
 * the extent, which sets the scale, and the wider area, which is drawn. It lists the tiles of all
 * levels as one run of jobs, and each job calls DrawTile and, unless only background came out,
 * Png. The jobs share the parsed layers, so these and the document must stay unchanged until all
 * have ended.
 */
#include "tools/orvix/overview_pyramid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "container/layered_container.h"
#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "geometry/flat_rect.h"
#include "viewer/run_together.h"
#include "viewer/system_colors.h"
#include "tools/orvix/gui_application.h"

namespace orvix::tool {
namespace {

// Around the whole map, in parts of its longer side.
constexpr double kAreaMargin = 0.125;

// Layer points into the document, so the document must outlive the list.
struct TShownLayer {
  const TMapViewerLayer* Layer;
  std::shared_ptr<const emf::TEmfPicture> Picture;
};

// What the picture draws, in flat units: its bounds as its frame is
// stretched onto the layer's extent, at most one extent beyond it each way
// (a foreign header may claim anything).
TFlatRect DrawnArea(const TFlatRect& extent, const emf::TEmfHeader& header) {
  // Frame is in hundredths of a millimetre and Bounds in device pixels; this ratio joins them. A
  // zero millimetre size gives infinity or NaN here, and the test below then falls back to the
  // plain extent.
  const double pxPerMmX = double(header.DevicePixels.Cx) / header.DeviceMillimeters.Cx;
  const double pxPerMmY = double(header.DevicePixels.Cy) / header.DeviceMillimeters.Cy;
  const double frameW = double(header.Frame.Right) - header.Frame.Left, frameH = double(header.Frame.Bottom) - header.Frame.Top;
  const double w = extent.Right - extent.Left, h = extent.Top - extent.Bottom;
  if (!(frameW > 0) || !(frameH > 0) || !std::isfinite(pxPerMmX) || !std::isfinite(pxPerMmY) || !(pxPerMmX > 0) ||
      !(pxPerMmY > 0))
    return extent;
  // A device pixel's place as a fraction of the frame: at 10 pixels per mm and a frame from 0 to
  // 10000, pixel 1100 lies at 11000 hundredths, or 1.1, a tenth past the right edge.
  const auto across = [&](double p) { return (p * 100 / pxPerMmX - header.Frame.Left) / frameW; };
  const auto down = [&](double p) { return (p * 100 / pxPerMmY - header.Frame.Top) / frameH; };
  // Bounds include their last pixel, hence the 1 added at the right and bottom. The clamps keep 0
  // to 1 covered, so the result is never smaller than the extent.
  const double left = std::clamp(across(header.Bounds.Left), -1.0, 0.0), right = std::clamp(across(header.Bounds.Right + 1.0), 1.0, 2.0);
  const double top = std::clamp(down(header.Bounds.Top), -1.0, 0.0), bottom = std::clamp(down(header.Bounds.Bottom + 1.0), 1.0, 2.0);
  return {extent.Left + left * w, extent.Top - top * h, extent.Left + right * w, extent.Top - bottom * h};
}

// Bottom layer first, as the viewer draws them.
std::vector<TShownLayer> ShownLayers(const TMapViewerData& document, TFlatRect& extent, TFlatRect& area) {
  std::vector<TShownLayer> layers;
  extent = EmptyFlatRect;
  area = EmptyFlatRect;
  for (int i = document.LayerCount() - 1; i >= 0; --i) {
    const TMapViewerLayer& layer = document.Layer(i);
    if (!layer.Visible) continue;
    TFlatRect e = layer.Extent;
    NormalizeFlatRect(e);
    extent = FlatRectUnion(extent, e);
    area = FlatRectUnion(area, e);
    if (!layer.HasPicture() || layer.Transparency == 255) continue;
    if (auto picture = emf::TEmfPicture::TryParse(layer.Picture()).Picture) {
      // Done here, while one thread has the picture; the tile jobs later share it.
      picture->CullIndex().Prepare();
      if (e.Right > e.Left && e.Top > e.Bottom) area = FlatRectUnion(area, DrawnArea(e, picture->Header()));
      layers.push_back({&layer, std::move(picture)});
    }
  }
  return layers;
}

// One tile of a level: the layers played into the tile's pixels only, the
// translucent ones blended as the viewer blends them.
QImage DrawTile(const std::vector<TShownLayer>& layers, const TFlatRect& extent, double scale, const QRect& tile,
                const QColor& background) {
  QImage image(tile.size(), QImage::Format_RGB32);
  image.fill(background);
  QPainter canvas(&image);
  canvas.translate(-tile.topLeft());
  // Built from width and height because QRect's right() and bottom() lie one pixel short of the
  // edge.
  const TRect pixels{tile.left(), tile.top(), tile.left() + tile.width(), tile.top() + tile.height()};
  for (const TShownLayer& shown : layers) {
    const TMapViewerLayer& layer = *shown.Layer;
    if (!layer.ShownAtScale(scale)) continue;
    TFlatRect e = layer.Extent;
    NormalizeFlatRect(e);
    // Flat Y grows upwards and pixel Y downwards, so tops are measured down from the area's top:
    // at scale 2, a layer starting 10 units below it lands on row 20.
    const QRectF target((e.Left - extent.Left) * scale, (extent.Top - e.Top) * scale, (e.Right - e.Left) * scale,
                        (e.Top - e.Bottom) * scale);
    if (layer.Transparency == 0) {
      emf::play(canvas, *shown.Picture, target, QRectF(tile));
      continue;
    }
    QImage buffer;
    TLayeredContainer::PrepareLayerBuffer(buffer, pixels);
    {
      QPainter painter(&buffer);
      painter.translate(-tile.topLeft());
      emf::play(painter, *shown.Picture, target, QRectF(tile));
    }
    TLayeredContainer::BlendLayerBuffer(buffer, canvas, pixels, layer.Transparency);
  }
  return image;
}

bool OnlyBackground(const QImage& image, QRgb background) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if (!std::all_of(line, line + image.width(), [background](QRgb p) { return p == background; })) return false;
  }
  return true;
}

std::vector<uint8_t> Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw std::bad_alloc();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

std::optional<TMapOverview> MakeMapOverview(const TMapViewerData& document, const std::string& title,
                                            const TOverviewShape& shape) {
  if (!document.Password.empty()) return std::nullopt;
  size_t pictureBytes = 0;
  for (int i = 0; i < document.LayerCount(); ++i)
    if (document.Layer(i).Visible && document.Layer(i).HasPicture()) pictureBytes += document.Layer(i).Picture().size();
  // Decided before any picture is parsed, so a small map costs no more than this sum.
  if (pictureBytes < shape.FewestPictureBytes) return std::nullopt;
  TMapOverview overview;
  const std::vector<TShownLayer> layers = ShownLayers(document, overview.Extent, overview.Area);
  const TFlatRect& full = overview.Extent;
  const double fullW = full.Right - full.Left, fullH = full.Top - full.Bottom;
  // Also refuses a map with no width or no height; the negated comparisons catch NaN as well.
  if (IsFlatRectEmpty(full) || !(fullW > 0) || !(fullH > 0) || !std::isfinite(fullW) || !std::isfinite(fullH))
    return std::nullopt;
  // Pictures may draw past their frames (labels at the edge), and a window
  // of another shape than the map shows some of that around the whole map.
  const double margin = kAreaMargin * std::max(fullW, fullH);
  overview.Area = FlatRectUnion(overview.Area, {full.Left - margin, full.Top + margin, full.Right + margin, full.Bottom - margin});
  const TFlatRect& e = overview.Area;
  const double w = e.Right - e.Left, h = e.Top - e.Bottom;
  EnsureGuiApplication();
  overview.BackgroundColor = document.BackgroundColor;
  overview.MinScale = document.MinScale;
  overview.MaxScale = document.MaxScale;
  overview.Title = title.substr(0, kMaxOverviewTitleBytes);
  const QColor background = ColorFromMapValue(document.BackgroundColor);
  struct TTileJob {
    std::size_t Level;
    QRect Tile;
  };
  std::vector<TTileJob> jobs;
  for (int i = 0; i < shape.Levels; ++i) {
    // The scale fits the map's own longer side, while the sizes cover the wider area: an 800 by
    // 400 map with margins of 100 gets 1.28 pixels per unit and 1280 by 768 pixels at level 0,
    // twice that at level 1.
    const double scale = shape.BaseSide * double(1 << i) / std::max(fullW, fullH);
    TOverviewLevel level;
    level.Width = std::clamp(int(std::ceil(w * scale)), 1, kMaxOverviewSide);
    level.Height = std::clamp(int(std::ceil(h * scale)), 1, kMaxOverviewSide);
    level.TileSize = shape.TileSize;
    level.Tiles.resize(std::size_t(level.Columns()) * std::size_t(level.Rows()));
    // Row by row, the order in which Tiles is filled below. Edge tiles are cut to what is left: at
    // width 1280 and tile size 512, column 2 is 256 pixels wide.
    for (int r = 0; r < level.Rows(); ++r)
      for (int c = 0; c < level.Columns(); ++c)
        jobs.push_back({std::size_t(i), QRect(c * level.TileSize, r * level.TileSize,
                                              std::min(level.TileSize, level.Width - c * level.TileSize),
                                              std::min(level.TileSize, level.Height - r * level.TileSize))});
    overview.Levels.push_back(std::move(level));
  }
  std::vector<std::size_t> firstOfLevel(overview.Levels.size(), 0);
  // Going backwards, the last index stored for a level is its lowest. With 6 tiles in level 0 and
  // 15 in level 1 the firsts are 0 and 6, so job 8 is tile 2 of level 1.
  for (std::size_t j = jobs.size(); j-- > 0;) firstOfLevel[jobs[j].Level] = j;
  // Sized for all jobs at once: each job writes only its own element, and the outer vector never
  // reallocates under the others.
  auto storage = std::make_shared<std::vector<std::vector<uint8_t>>>(jobs.size());
  std::atomic<bool> failed = false;
  RunTogether(jobs.size(), [&](std::size_t J) {
    try {
      const TTileJob& job = jobs[J];
      TOverviewLevel& level = overview.Levels[job.Level];
      const QImage tile = DrawTile(layers, e, level.Scale(e), job.Tile, background);
      if (!OnlyBackground(tile, background.rgb())) {
        (*storage)[J] = Png(tile);
        level.Tiles[J - firstOfLevel[job.Level]] = (*storage)[J];
      }
    } catch (...) {
      failed = true;
    }
  });
  // The pool's threads end now, and with them the fonts each has cached.
  QThreadPool::globalInstance()->waitForDone();
  // Out of memory: the map goes without its overview.
  if (failed) return std::nullopt;
  overview.Storage = std::move(storage);
  return overview;
}

}  // namespace orvix::tool
