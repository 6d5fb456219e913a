#pragma once
// Places the labels of every layer so that none overlaps another or a point
// marker: greedy, in priority order (layers by their label rank, upper layers
// first within a rank, then each layer's own priority), and what does not fit
// is dropped. Pictures scale as a whole,
// so labels clear of one another at one zoom stay clear at every zoom.

#include <string>
#include <vector>

#include "tools/orvix/layer_objects.h"
#include "tools/orvix/layer_style.h"

namespace orvix::tool {

struct TPlacedLabel {
  uint32_t Style = 0;
  TFlatPoint Origin;           // left end of the baseline
  std::u16string Text;
  std::vector<double> Advances; // pixels
};

struct TLabelLayer {
  const TLayerContent* Content = nullptr;
  const TLayerLook* Look = nullptr;  // null: no style, nothing drawn
};

struct TLabelPlan {
  std::vector<std::vector<TPlacedLabel>> Layers;  // one list per TLabelLayer
  size_t Dropped = 0;
};

// `pixel`: flat units of one style pixel; labels stay inside `extent`.
TLabelPlan PlaceLabels(const std::vector<TLabelLayer>& layers, const TFlatRect& extent, double pixel);

}  // namespace orvix::tool
