#pragma once
// orvix render MAP --screen: the map window's picture of a view, into a PNG
// file. Unlike --print it needs the window's control itself, and so an
// application of widgets.

#include <optional>
#include <string>

#include "geometry/flat_types.h"
#include "tools/orvix/render_options.h"

namespace orvix::tool {

// `view`: none for the whole map. Returns the exit status.
int RenderScreen(const TRenderFiles& files, const std::optional<std::string>& password, TPixelSize window,
                 const std::optional<TFlatRect>& view);

}  // namespace orvix::tool
