#pragma once
// The objects of a big map that meet the image, drawn with QPainter directly:
// what the machine allows for the same primitives.

#include "big_map.h"

#include <QImage>
#include <QRectF>

namespace orvix::bench {

// Draws the map's layers (last layer first, as the viewer does) stretched
// onto `target` over `image`, leaving out objects outside it.
void DrawDirectly(const TBigMap& map, const QRectF& target, QImage& image);

}  // namespace orvix::bench
