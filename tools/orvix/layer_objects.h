#pragma once
// Reads a layer's "objects" through GDAL: shapes into the layer, their texts
// from a template, and for drawing every shape with its class and label.

#include <nlohmann/json.hpp>
#include <ogr_spatialref.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/map_viewer_layer.h"
#include "tools/orvix/layer_style.h"

namespace orvix::tool {

// One shape to draw: objects whose text is empty are drawn but not searchable.
// Kept small: a layer may hold millions.
struct TDrawnFeature {
  TShapeRecord* Shape = nullptr;
  uint32_t Style = 0;  // index into TLayerLook::Styles
};

// A label wanted for one drawn feature.
struct TLabelRequest {
  size_t Feature = 0;   // index into TLayerContent::Features
  double Priority = 0;  // higher priorities are placed first
  std::string Text;     // UTF-8, not empty
  double Size = 0;      // font size in pixels from the object's field; 0: the style's
  double Angle = 0;     // degrees anticlockwise, from the object's field
};

struct TLayerContent {
  std::vector<TDrawnFeature> Features;
  std::vector<TLabelRequest> Labels;
  TFlatRect Bounds = EmptyFlatRect;  // of every shape read
  size_t WithoutText = 0;            // shapes drawn but not searchable
  // Exact UTF-8 texts of the objects (by index) whose stream text is simplified.
  std::vector<std::pair<int, std::string>> FullTexts;
};

// Reads `objects` (the manifest's object, at `where`) into `layer`. The first
// source that has a system fixes `mapCrs` when the manifest gave none; every
// source is transformed into it. `look` (may be null) gives classes and labels.
TLayerContent ReadLayerObjects(const nlohmann::json& objects, const std::string& where,
                               const std::filesystem::path& base, const TLayerLook* look,
                               std::optional<OGRSpatialReference>& mapCrs, TMapViewerLayer& layer);

}  // namespace orvix::tool
