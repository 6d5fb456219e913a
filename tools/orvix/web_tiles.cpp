/*
 * Replaces a picture's SVG with a pyramid of PNG tiles, coarsest level first. For each level the
 * drawn area is scaled to a fixed long side and cut into a grid, whose tiles are played separately
 * into their own slots. The slots are then gathered in row order, leaving out the empty ones.
 */
#include "tools/orvix/web_tiles.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "emf/emf_picture.h"
#include "emf/player/emf_player.h"
#include "viewer/run_together.h"

namespace orvix::tool {
namespace {

// Reads pixels as QRgb, so the image must be in a 32-bit format with alpha.
bool Blank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(line[x]) != 0) return false;
  }
  return true;
}

std::vector<uint8_t> Png(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {buffer.data().begin(), buffer.data().end()};
}

}  // namespace

void AddWebTiles(TWebPicture& picture, const emf::TEmfPicture& emf, const QRectF& frame, const QRectF& drawn) {
  picture.Format = "tiles";
  picture.Bytes.clear();
  picture.Levels.clear();
  for (int z = 0; z < kTileLevels; ++z) {
    // For a drawn area of 4096 by 1000, level 0 has scale 0.25 and is 1024 by 250 pixels, 2 tiles
    // by 1; level 3 has scale 2 and is 8192 by 2000, 16 tiles by 4.
    const double scale = double(1024 << z) / std::max(drawn.width(), drawn.height());
    TWebTileLevel level;
    level.Width = std::max(1, int(std::ceil(drawn.width() * scale)));
    level.Height = std::max(1, int(std::ceil(drawn.height() * scale)));
    level.Columns = (level.Width + kTileSize - 1) / kTileSize;
    level.Rows = (level.Height + kTileSize - 1) / kTileSize;
    // Tiles are played side by side; each keeps its PNG, empty when blank.
    std::vector<std::vector<uint8_t>> pngs(size_t(level.Rows) * size_t(level.Columns));
    // Each call writes only pngs[i], in a vector sized beforehand, so the calls need no lock. With
    // 2 columns, index 3 is row 1, column 1.
    RunTogether(pngs.size(), [&](std::size_t i) {
      const int row = int(i) / level.Columns, column = int(i) % level.Columns;
      try {
        QImage tile(kTileSize, kTileSize, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
          QPainter painter(&tile);
          // Points pass through these transforms from last to first: the drawn corner moves to the
          // origin, is scaled to pixels, then shifted by the tile's place.
          painter.translate(-column * kTileSize, -row * kTileSize);
          painter.scale(scale, scale);
          painter.translate(-drawn.left(), -drawn.top());
          // Only the records that reach this tile are played.
          const QRectF area(drawn.left() + column * kTileSize / scale, drawn.top() + row * kTileSize / scale,
                            kTileSize / scale, kTileSize / scale);
          // The frame is the same for each tile, so neighbours join up.
          emf::play(painter, emf, frame, area);
        }
        if (!Blank(tile)) pngs[i] = Png(tile);
      } catch (...) {
        // Out of memory: the tile stays empty.
      }
    });
    for (size_t i = 0; i < pngs.size(); ++i)
      if (!pngs[i].empty()) level.Tiles.push_back({int(i) % level.Columns, int(i) / level.Columns, std::move(pngs[i])});
    picture.Levels.push_back(std::move(level));
  }
}

}  // namespace orvix::tool
