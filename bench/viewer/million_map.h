#pragma once
// A synthetic map layer of many small objects spread evenly over a flat
// extent, as building footprints and streets are: star-shaped polygons and
// short wandering lines, each with a text, drawn into the layer's picture
// with the same shapes that the lookup searches.

#include "document/map_viewer_layer.h"

namespace orvix::bench {

// The extent is W x H flat units with its lower-left corner at (0, 0).
void FillMillionMapLayer(TMapViewerLayer& Layer, int Count, double W, double H);

}  // namespace orvix::bench
