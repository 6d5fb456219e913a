#pragma once
// Draws a layer's objects into its picture when the manifest gives a style
// instead of a picture file: areas, lines, point markers and labels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/map_viewer_layer.h"
#include "emf/emf_writer.h"

namespace orvix::tool {

// How a layer's objects look. Sizes are pixels of the whole layer shown
// 1000 pixels across; the picture scales with the map like any layer picture.
struct TLayerStyle {
  std::optional<emf::TEmfColor> Stroke = emf::TEmfColor{0, 0, 0};  // none: no outline
  double StrokeWidth = 0;                                          // 0: the thinnest line at every scale
  std::optional<emf::TEmfColor> Fill;                              // none: areas not filled
  std::optional<emf::TEmfHatch> Hatch;                             // fill as a hatch in the fill colour
  emf::TEmfMarker Marker = emf::TEmfMarker::Circle;
  double MarkerSize = 6;
  bool Labels = false;  // the object texts beside points, at the middle of lines and areas
  emf::TEmfColor LabelColor{0, 0, 0};
  double FontSize = 11;
  std::string Font = "Arial";
  bool Bold = false;
};

// The picture of the layer's objects over the layer's extent.
std::vector<uint8_t> DrawLayerPicture(const TMapViewerLayer& layer, const TLayerStyle& style);

}  // namespace orvix::tool
