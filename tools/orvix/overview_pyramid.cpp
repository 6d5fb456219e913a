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
constexpr double AreaMargin = 0.125;

struct TShownLayer {
  const TMapViewerLayer* Layer;
  std::shared_ptr<const emf::TEmfPicture> Picture;
};

// What the picture draws, in flat units: its bounds as its frame is
// stretched onto the layer's extent, at most one extent beyond it each way
// (a foreign header may claim anything).
TFlatRect DrawnArea(const TFlatRect& E, const emf::TEmfHeader& H) {
  const double pxPerMmX = double(H.DevicePixels.Cx) / H.DeviceMillimeters.Cx;
  const double pxPerMmY = double(H.DevicePixels.Cy) / H.DeviceMillimeters.Cy;
  const double frameW = double(H.Frame.Right) - H.Frame.Left, frameH = double(H.Frame.Bottom) - H.Frame.Top;
  const double w = E.Right - E.Left, h = E.Top - E.Bottom;
  if (!(frameW > 0) || !(frameH > 0) || !std::isfinite(pxPerMmX) || !std::isfinite(pxPerMmY) || !(pxPerMmX > 0) ||
      !(pxPerMmY > 0))
    return E;
  const auto across = [&](double p) { return (p * 100 / pxPerMmX - H.Frame.Left) / frameW; };
  const auto down = [&](double p) { return (p * 100 / pxPerMmY - H.Frame.Top) / frameH; };
  const double left = std::clamp(across(H.Bounds.Left), -1.0, 0.0), right = std::clamp(across(H.Bounds.Right + 1.0), 1.0, 2.0);
  const double top = std::clamp(down(H.Bounds.Top), -1.0, 0.0), bottom = std::clamp(down(H.Bounds.Bottom + 1.0), 1.0, 2.0);
  return {E.Left + left * w, E.Top - top * h, E.Left + right * w, E.Top - bottom * h};
}

// Bottom layer first, as the viewer draws them.
std::vector<TShownLayer> ShownLayers(const TMapViewerData& Document, TFlatRect& Extent, TFlatRect& Area) {
  std::vector<TShownLayer> layers;
  Extent = EmptyFlatRect;
  Area = EmptyFlatRect;
  for (int i = Document.LayerCount() - 1; i >= 0; --i) {
    const TMapViewerLayer& layer = Document.Layer(i);
    if (!layer.Visible) continue;
    TFlatRect e = layer.Extent;
    NormalizeFlatRect(e);
    Extent = FlatRectUnion(Extent, e);
    Area = FlatRectUnion(Area, e);
    if (!layer.HasPicture() || layer.Transparency == 255) continue;
    if (auto picture = emf::TEmfPicture::TryParse(layer.Picture()).Picture) {
      picture->CullIndex().Prepare();
      if (e.Right > e.Left && e.Top > e.Bottom) Area = FlatRectUnion(Area, DrawnArea(e, picture->Header()));
      layers.push_back({&layer, std::move(picture)});
    }
  }
  return layers;
}

// One tile of a level: the layers played into the tile's pixels only, the
// translucent ones blended as the viewer blends them.
QImage DrawTile(const std::vector<TShownLayer>& Layers, const TFlatRect& Extent, double Scale, const QRect& Tile,
                const QColor& Background) {
  QImage image(Tile.size(), QImage::Format_RGB32);
  image.fill(Background);
  QPainter canvas(&image);
  canvas.translate(-Tile.topLeft());
  const TRect pixels{Tile.left(), Tile.top(), Tile.left() + Tile.width(), Tile.top() + Tile.height()};
  for (const TShownLayer& shown : Layers) {
    const TMapViewerLayer& layer = *shown.Layer;
    if (!layer.ShownAtScale(Scale)) continue;
    TFlatRect e = layer.Extent;
    NormalizeFlatRect(e);
    const QRectF target((e.Left - Extent.Left) * Scale, (Extent.Top - e.Top) * Scale, (e.Right - e.Left) * Scale,
                        (e.Top - e.Bottom) * Scale);
    if (layer.Transparency == 0) {
      emf::play(canvas, *shown.Picture, target, QRectF(Tile));
      continue;
    }
    QImage buffer;
    TLayeredContainer::PrepareLayerBuffer(buffer, pixels);
    {
      QPainter painter(&buffer);
      painter.translate(-Tile.topLeft());
      emf::play(painter, *shown.Picture, target, QRectF(Tile));
    }
    TLayeredContainer::BlendLayerBuffer(buffer, canvas, pixels, layer.Transparency);
  }
  return image;
}

bool OnlyBackground(const QImage& Image, QRgb Background) {
  for (int y = 0; y < Image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    if (!std::all_of(line, line + Image.width(), [Background](QRgb p) { return p == Background; })) return false;
  }
  return true;
}

std::vector<uint8_t> Png(const QImage& Image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&buffer, "PNG")) throw std::bad_alloc();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

std::optional<TMapOverview> MakeMapOverview(const TMapViewerData& Document, const std::string& Title,
                                            const TOverviewShape& Shape) {
  if (!Document.Password.empty()) return std::nullopt;
  size_t pictureBytes = 0;
  for (int i = 0; i < Document.LayerCount(); ++i)
    if (Document.Layer(i).Visible && Document.Layer(i).HasPicture()) pictureBytes += Document.Layer(i).Picture().size();
  if (pictureBytes < Shape.FewestPictureBytes) return std::nullopt;
  TMapOverview overview;
  const std::vector<TShownLayer> layers = ShownLayers(Document, overview.Extent, overview.Area);
  const TFlatRect& full = overview.Extent;
  const double fullW = full.Right - full.Left, fullH = full.Top - full.Bottom;
  if (IsFlatRectEmpty(full) || !(fullW > 0) || !(fullH > 0) || !std::isfinite(fullW) || !std::isfinite(fullH))
    return std::nullopt;
  // Pictures may draw past their frames (labels at the edge), and a window
  // of another shape than the map shows some of that around the whole map.
  const double margin = AreaMargin * std::max(fullW, fullH);
  overview.Area = FlatRectUnion(overview.Area, {full.Left - margin, full.Top + margin, full.Right + margin, full.Bottom - margin});
  const TFlatRect& e = overview.Area;
  const double w = e.Right - e.Left, h = e.Top - e.Bottom;
  EnsureGuiApplication();
  overview.BackgroundColor = Document.BackgroundColor;
  overview.MinScale = Document.MinScale;
  overview.MaxScale = Document.MaxScale;
  overview.Title = Title.substr(0, MaxOverviewTitleBytes);
  const QColor background = ColorFromMapValue(Document.BackgroundColor);
  struct TTileJob {
    std::size_t Level;
    QRect Tile;
  };
  std::vector<TTileJob> jobs;
  for (int i = 0; i < Shape.Levels; ++i) {
    const double scale = Shape.BaseSide * double(1 << i) / std::max(fullW, fullH);
    TOverviewLevel level;
    level.Width = std::clamp(int(std::ceil(w * scale)), 1, MaxOverviewSide);
    level.Height = std::clamp(int(std::ceil(h * scale)), 1, MaxOverviewSide);
    level.TileSize = Shape.TileSize;
    level.Tiles.resize(std::size_t(level.Columns()) * std::size_t(level.Rows()));
    for (int r = 0; r < level.Rows(); ++r)
      for (int c = 0; c < level.Columns(); ++c)
        jobs.push_back({std::size_t(i), QRect(c * level.TileSize, r * level.TileSize,
                                              std::min(level.TileSize, level.Width - c * level.TileSize),
                                              std::min(level.TileSize, level.Height - r * level.TileSize))});
    overview.Levels.push_back(std::move(level));
  }
  std::vector<std::size_t> firstOfLevel(overview.Levels.size(), 0);
  for (std::size_t j = jobs.size(); j-- > 0;) firstOfLevel[jobs[j].Level] = j;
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
