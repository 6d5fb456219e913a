#pragma once
// The quick-information text of the map: the texts of the objects under a
// point, over the document's layers.

#include <string>

#include "geometry/flat_types.h"

namespace orvix {

class TMapViewerData;

// How near, in screen pixels, an object must be to be named.
inline constexpr double kQuickInfoTolerancePixels = 10;

// Texts (UTF-8, the full forms where the map has them) of the objects within ten pixels of p at `viewScale`
// (pixels per flat unit). A visible selected layer is the only one searched;
// otherwise every visible layer is, top layer (index 0) first, and the
// non-empty answers are joined with "; ". Empty for a scale that is not a
// positive number.
std::string QuickInfoText(const TMapViewerData& document, int selectedLayerIndex, const TFlatPoint& p,
                          double viewScale);

}  // namespace orvix
