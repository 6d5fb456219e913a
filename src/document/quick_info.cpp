#include "document/quick_info.h"

#include "document/full_texts.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

std::string TextOf(const TMapViewerData& document, int layer, const TFlatPoint& p, double tolerance) {
  const int object = document.Layer(layer).FindObject(p, tolerance);
  return object >= 0 ? FullObjectText(document, layer, object) : std::string();
}

}  // namespace

std::string QuickInfoText(const TMapViewerData& document, int selectedLayerIndex, const TFlatPoint& p,
                          double viewScale) {
  if (!(viewScale > 0)) return {};
  const double tolerance = kQuickInfoTolerancePixels / viewScale;
  if (selectedLayerIndex >= 0 && selectedLayerIndex < document.LayerCount() &&
      document.Layer(selectedLayerIndex).Visible && document.Layer(selectedLayerIndex).ShownAtScale(viewScale))
    return TextOf(document, selectedLayerIndex, p, tolerance);
  std::string result;
  for (int i = 0; i < document.LayerCount(); ++i) {
    const TMapViewerLayer& layer = document.Layer(i);
    if (!layer.Visible || !layer.ShownAtScale(viewScale)) continue;
    const std::string text = TextOf(document, i, p, tolerance);
    if (text.empty()) continue;
    if (!result.empty()) result += "; ";
    result += text;
  }
  return result;
}

}  // namespace orvix
