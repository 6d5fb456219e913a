#include "document/quick_info.h"

#include "document/map_viewer_data.h"

namespace orvix {

std::string QuickInfoText(const TMapViewerData& document, int selectedLayerIndex, const TFlatPoint& p,
                          double viewScale) {
  if (!(viewScale > 0)) return {};
  const double tolerance = QuickInfoTolerancePixels / viewScale;
  if (selectedLayerIndex >= 0 && selectedLayerIndex < document.LayerCount() &&
      document.Layer(selectedLayerIndex).Visible && document.Layer(selectedLayerIndex).ShownAtScale(viewScale))
    return document.Layer(selectedLayerIndex).FindObjectText(p, tolerance);
  std::string result;
  for (int i = 0; i < document.LayerCount(); ++i) {
    const TMapViewerLayer& layer = document.Layer(i);
    if (!layer.Visible || !layer.ShownAtScale(viewScale)) continue;
    const std::string text = layer.FindObjectText(p, tolerance);
    if (text.empty()) continue;
    if (!result.empty()) result += "; ";
    result += text;
  }
  return result;
}

}  // namespace orvix
