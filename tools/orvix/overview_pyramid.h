#pragma once
// The overview a packed viewer shows while it reads its map: the visible
// layers drawn by the viewer's own player over the whole extent at a few
// zoom levels, cut into PNG tiles.

#include <cstddef>
#include <optional>
#include <string>

#include "document/map_overview.h"
#include "document/map_viewer_data.h"

namespace orvix::tool {

// Levels from BaseSide pixels on the map's longer side, each twice the one
// before: the first frame of a screen, and a zoom step or two while the map
// is read. Objects below a pixel still draw one, so a level shows them as
// dense as the screen only near its own scale: the viewer takes the nearest.
struct TOverviewShape {
  int BaseSide = 1024;
  int Levels = 2;
  int TileSize = 512;
  // Pictures smaller than this, together, are read and drawn about as soon
  // as the window is there: such a map gets no overview.
  size_t FewestPictureBytes = size_t(1) << 20;
};

// None when there is nothing to show (no visible layer with an extent), for
// a small map (see FewestPictureBytes), and for a map with a password, whose
// picture nobody may see before it is given.
std::optional<TMapOverview> MakeMapOverview(const TMapViewerData& document, const std::string& title,
                                            const TOverviewShape& shape = {});

}  // namespace orvix::tool
