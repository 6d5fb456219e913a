#pragma once
// Labels as layers of their own above every layer of shapes: for each scale
// band and each layer that has labels, one layer shown only in that band's
// scale range, and marked in the layer roles as belonging to its layer.

#include <optional>
#include <string>
#include <vector>

#include "document/layer_roles.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/scale_bands.h"

namespace orvix::tool {

// `layers[i]` are the labels of document layer i; the label layers are added
// on top of the list, so the document's layers move down. `shapePixel`: the
// flat size of a style pixel in the shape pictures (where markers are drawn).
// Returns the number of labels placed at no scale at all.
size_t AddBandLabelLayers(TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                          const std::vector<TScaleBand>& bands, const TFlatRect& map, double shapePixel,
                          TLayerRoles& roles);

// "1:2 000 000 – 1:5 000 000", "мельче 1:5 000 000" or "крупнее 1:2 000 000";
// nothing for a single band; the band's number when the map's units have no length.
std::string BandRangeText(const TScaleBand& band, size_t index, size_t count, uint8_t units);

}  // namespace orvix::tool
