#include "tools/orvix/render_view.h"

#include <cmath>

#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"

namespace orvix::tool {
namespace {

// Every checked layer at any scale: which of them a scale shows must not
// change the whole map.
TFlatRect WholeMap(const TMapViewerData& document) {
  TFlatRect whole = EmptyFlatRect;
  for (int i = 0; i < document.LayerCount(); ++i)
    if (document.Layer(i).Visible) whole = FlatRectUnion(whole, document.Layer(i).Extent);
  return whole;
}

// The window's own bounds first, then the map's limits.
double LimitedScale(const TMapViewerData& document, double scale) {
  scale = BoundedViewScale(scale);
  if (scale < document.MinScale) return document.MinScale;
  if (scale > document.MaxScale) return document.MaxScale;
  return scale;
}

}  // namespace

TViewport WindowView(const TMapViewerData& document, const std::optional<TFlatRect>& rect, int width, int height) {
  const TViewport first{{0, 0}, 1.0, width, height};
  const std::optional<TRectFit> fit = FitRect(rect ? *rect : WholeMap(document), width, height);
  if (!fit || IsZero(fit->Scale)) return first;
  // Centred as the window centres it.
  const double s = LimitedScale(document, fit->Scale);
  const TFlatPoint centre = FlatRectCenter(fit->Rect);
  const TFlatPoint origin{centre.X - width / 2.0 / s, centre.Y + height / 2.0 / s};
  if (!std::isfinite(origin.X) || !std::isfinite(origin.Y) || !std::isfinite(s) || IsZero(s)) return first;
  return {origin, s, width, height};
}

}  // namespace orvix::tool
