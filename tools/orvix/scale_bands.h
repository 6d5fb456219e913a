#pragma once
// The map's scale range cut into bands, a factor of about 2 to 4 apart: each
// band gets labels of its own, sized for its middle scale, so that text on
// screen never strays far from the style's size whatever the zoom.

#include <vector>

namespace orvix::tool {

struct TScaleBand {
  double Low = 0, High = 0;  // view scales shown: [Low, High); 0 leaves that end open
  double Middle = 0;         // labels are sized in screen pixels at this scale
};

// Bands from the smallest scale (the whole map) up; they cover every scale
// once. `wholeView` is the scale that shows the whole map, about where the
// automatic bands are centred. `boundaries`: view scales between bands as the
// map maker gives them (any order; those outside the limits are dropped);
// empty: as many bands as the limits need, a factor of about 3 apart.
std::vector<TScaleBand> ScaleBands(double minScale, double maxScale, double wholeView, std::vector<double> boundaries);

}  // namespace orvix::tool
