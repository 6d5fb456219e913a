#pragma once
// Draws a layer's objects into its picture when the manifest gives a style
// instead of a picture file: areas, lines, point markers and placed labels.

#include <cstdint>
#include <optional>
#include <vector>

#include "document/map_viewer_layer.h"
#include "emf/writer/flat_to_picture.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/layer_objects.h"
#include "tools/orvix/layer_style.h"

namespace orvix::tool {

// The picture over the layer's extent; `pixel` is the flat size of one style
// pixel. With a grid, the picture is drawn on it, and the layer's extent must
// lie on its lines (emf::SnapToGrid).
std::vector<uint8_t> DrawLayerPicture(const TMapViewerLayer& layer, const TLayerContent& content,
                                      const TLayerLook& look, const std::vector<TPlacedLabel>& labels, double pixel,
                                      const std::optional<emf::TPictureGrid>& grid = std::nullopt);

// How far the layer's drawing reaches out of its objects' bounds, in flat
// units: half the largest marker with its outline for points, half the
// widest outline for lines and areas (a screen-wide one counted as a pixel).
// `pixel` is the flat size of a style pixel: for map-sized symbols the same
// at every scale; for symbols of a constant screen size, that of a pixel at
// the smallest scale they are shown at, where they reach furthest.
double SymbolReach(const TLayerContent& content, const TLayerLook& look, double pixel);

}  // namespace orvix::tool
