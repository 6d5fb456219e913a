#pragma once
// What is drawn at screen size gets layers of its own per scale band, each
// shown only in its band's scale range and marked in the layer roles as
// belonging to its layer's list entry: the labels of every layer, in layers
// above all shapes, and the markers of point layers, in layers just above
// their own (whose picture they replace; its objects stay for the search).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/layer_roles.h"
#include "document/map_viewer_data.h"
#include "emf/writer/flat_to_picture.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/scale_bands.h"

namespace orvix::tool {

// Whether the layer's markers are drawn per band: a styled layer with points.
bool HasBandMarkers(const TLabelLayer& layer);
// Whether the layer's lines and areas are drawn per band, generalised to
// the band's pixel: a styled layer with many of their vertices.
bool HasBandDetail(const TLabelLayer& layer);
// The features that are points (or those that are not), for drawing apart.
TLayerContent PointFeatures(const TLayerContent& content, bool points);

// `layers[i]` are the shapes and labels of document layer i, whose picture
// is drawn already (without its points where HasBandMarkers, not at all
// where HasBandDetail); the band layers are added to the document, so its
// layers move down. `gridFor` gives the picture grid for an extent (which
// lies on its lines); `shapePixel` is the flat size of a style pixel in the
// layers' own pictures. Returns the number of labels placed at no scale.
using TGridFor = std::function<emf::TPictureGrid(const TFlatRect&)>;
size_t AddBandLayers(TMapViewerData& document, const std::vector<TLabelLayer>& layers,
                     const std::vector<TScaleBand>& bands, const TFlatRect& map, const TGridFor& gridFor,
                     double shapePixel, TLayerRoles& roles);

// "1:2 000 000 – 1:5 000 000", "мельче 1:5 000 000" or "крупнее 1:2 000 000";
// nothing for a single band; the band's number when the map's units have no length.
std::string BandRangeText(const TScaleBand& band, size_t index, size_t count, uint8_t units);

}  // namespace orvix::tool
