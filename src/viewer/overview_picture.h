#pragma once
// TOverviewPicture: the map's overview tiles (see document/map_overview.h)
// drawn for a view of the container, while the map itself is being read.
// Tiles are decoded as views first need them and kept up to a bound.

#include <cstddef>
#include <map>
#include <utility>

#include <QColor>
#include <QImage>

#include "document/map_overview.h"
#include "geometry/flat_types.h"

class QPainter;
class QRectF;

namespace orvix {

class TOverviewPicture {
public:
  explicit TOverviewPicture(TMapOverview overview);

  const TMapOverview& Overview() const { return FOverview; }
  const QColor& Background() const { return FBackground; }
  // Fills Rect (canvas pixels) with what the view (Origin at the canvas's
  // top-left, Scale pixels per flat unit) shows of the overview: the level
  // nearest to the canvas's device pixels, stretched.
  void Draw(QPainter& canvas, const QRectF& rect, const TFlatPoint& origin, double scale);
  // The level Draw uses at DeviceScale device pixels per flat unit.
  std::size_t LevelFor(double deviceScale) const;

private:
  const QImage& Tile(std::size_t level, int index);
  void DecodeTiles(std::size_t levelIndex, const std::vector<int>& indexes);

  TMapOverview FOverview;
  QColor FBackground;
  // Decoded tiles by level and index; a null image draws as background.
  std::map<std::pair<std::size_t, int>, QImage> FTiles;
  std::size_t FTileBytes = 0;
};

}  // namespace orvix
