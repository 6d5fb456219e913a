#pragma once
// Places the labels of every layer for one view scale at a time: greedy, in
// priority order (layers by their label rank, upper layers first within a
// rank, then each layer's own priority). A label never overlaps another label
// or any layer's point marker, keeps off lines and outlines where another of
// its positions is free, and a point's label lies nearer to its own marker
// than to any other. Labels are sized in screen pixels: placed again for a
// larger scale, every label placed before is placed first, where it was
// relative to its feature if there is room, and then what now fits.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/orvix/layer_objects.h"
#include "tools/orvix/layer_style.h"

namespace orvix::tool {

struct TPlacedLabel {
  uint32_t Style = 0;
  TFlatPoint Origin;           // left end of the baseline
  std::u16string Text;
  double Width = 0;             // pixels along the baseline
  size_t Feature = 0;           // index into its layer's TLayerContent::Features
  double FontSize = 0;          // pixels
  double Angle = 0;             // degrees anticlockwise, about Origin
};

struct TLabelLayer {
  const TLayerContent* Content = nullptr;
  const TLayerLook* Look = nullptr;  // null: no style, nothing drawn
  // The layer's own view scales, as its LowScale and HighScale: at a scale
  // out of them its labels are not placed and its markers and lines are no
  // obstacle to other labels.
  double LowScale = 0, HighScale = 0;
};

// Whether the layer's points are drawn only where their labels are placed
// (a style with labels and "unlabelledMarkers": false): such a marker is an
// obstacle only once its label is placed, and is placed with it only where
// it lands on no label placed before.
bool MarkersWithLabels(const TLabelLayer& layer);

struct TLabelPlan {
  std::vector<std::vector<TPlacedLabel>> Layers;  // one list per TLabelLayer
  size_t Dropped = 0;
};

class TLabelPlacer {
public:
  // Labels stay inside `extent`. The layers must outlive the placer.
  TLabelPlacer(const std::vector<TLabelLayer>& layers, const TFlatRect& extent);
  ~TLabelPlacer();
  TLabelPlacer(const TLabelPlacer&) = delete;
  TLabelPlacer& operator=(const TLabelPlacer&) = delete;

  // The labels for a view where a screen pixel is `pixel` flat units (of
  // the layers shown at that scale, 1 / pixel), with
  // markers drawn `markerPixel` flat units to their style pixel; at most
  // `limit` labels (those placed before and then the first by priority).
  // `step` is called now and then with the number of labels done since.
  TLabelPlan Place(double pixel, double markerPixel, size_t limit = SIZE_MAX,
                   const std::function<void(size_t)>& step = {});
  // The labels asked for.
  size_t Wanted() const;

private:
  struct TData;
  std::unique_ptr<TData> F;
};

// One placement, for a picture where `pixel` flat units make a style pixel.
TLabelPlan PlaceLabels(const std::vector<TLabelLayer>& layers, const TFlatRect& extent, double pixel);

}  // namespace orvix::tool
