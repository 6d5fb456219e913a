#pragma once
// A layer picture too big for a browser to draw from its vectors at every
// view: a pyramid of PNG tiles played by the EMF player.

#include <QRectF>

#include "tools/orvix/web_payload.h"

namespace orvix::emf {
class TEmfPicture;
}

namespace orvix::tool {

// Levels of kTileSize-pixel tiles over `drawn` (the picture played into
// `frame`, both in the same coordinates): level z is 1024 << z pixels along
// the longer side. Tiles with nothing drawn are left out.
inline constexpr int kTileSize = 512;
inline constexpr int kTileLevels = 4;

void AddWebTiles(TWebPicture& picture, const emf::TEmfPicture& emf, const QRectF& frame, const QRectF& drawn);

}  // namespace orvix::tool
