#pragma once
// The view a map window of a given client size shows once it has fitted the
// whole map or a rectangle of it, worked out without a window, so that a page
// of it can be printed by a program that has none.

#include <optional>

#include "container/viewport.h"
#include "document/map_viewer_data.h"
#include "geometry/flat_types.h"

namespace orvix::tool {

// As the map window fits `rect` (none: the whole map, all its checked
// layers cover) into a client area of `width` x `height` pixels, within the
// map's scale limits, centred; where it fits nothing (an empty map), the
// window's first view.
TViewport WindowView(const TMapViewerData& document, const std::optional<TFlatRect>& rect, int width, int height);

}  // namespace orvix::tool
