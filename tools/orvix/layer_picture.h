#pragma once
// Draws a layer's objects into its picture when the manifest gives a style
// instead of a picture file: areas, lines, point markers and placed labels.

#include <cstdint>
#include <vector>

#include "document/map_viewer_layer.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/layer_objects.h"
#include "tools/orvix/layer_style.h"

namespace orvix::tool {

// The picture over the layer's extent; `pixel` is the flat size of one style
// pixel; `resolution` the picture units across the extent's longer side.
std::vector<uint8_t> DrawLayerPicture(const TMapViewerLayer& layer, const TLayerContent& content,
                                      const TLayerLook& look, const std::vector<TPlacedLabel>& labels, double pixel,
                                      int32_t resolution = 30000);

}  // namespace orvix::tool
