#pragma once
// Turns GeoJSON features into layer objects: Point, LineString, Polygon and
// their Multi forms become shape kinds 1, 3, 5 and 8; every ring or line of a
// geometry is one part (holes included). Texts come from one property.

#include <cstddef>
#include <filesystem>
#include <string>

#include "document/map_viewer_layer.h"

namespace orvix::tool {

struct TGeoJsonResult {
  size_t Added = 0;        // objects now in the layer
  size_t WithoutText = 0;  // features whose text property is missing or blank
  TFlatRect Bounds = EmptyFlatRect;  // of every coordinate read
};

// Reads a FeatureCollection (or one Feature) and adds its objects to `layer`.
// Raises EManifestError (see manifest.h) for unreadable or malformed files.
TGeoJsonResult AddGeoJsonObjects(TMapViewerLayer& layer, const std::filesystem::path& file,
                                 const std::string& textProperty);

}  // namespace orvix::tool
