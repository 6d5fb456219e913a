#include "tools/orvix/layer_picture.h"

#include <cmath>

#include "document/shape_measures.h"
#include "emf/flat_to_picture.h"
#include "emf/label_text.h"
#include "geometry/flat_rect.h"

namespace orvix::tool {
namespace {

using emf::TEmfWriter;

// Logical units of one style pixel: the longer side of the picture stands
// for 1000 pixels.
constexpr int32_t kResolution = 30000;
constexpr double kUnitsPerPixel = kResolution / 1000.0;

int32_t Units(double pixels) { return int32_t(std::lround(std::max(pixels, 0.0) * kUnitsPerPixel)); }

// The parts of a poly shape as logical point lists.
std::vector<std::vector<TPoint>> Parts(const TPolyShape& shape, const emf::TFlatToPicture& map) {
  std::vector<std::vector<TPoint>> parts;
  int32_t start = 0;
  for (int32_t i = 0; i < shape.NumParts && start < shape.NumPoints; ++i) {
    const int32_t count = std::min(std::max(shape.Parts[i], 0), shape.NumPoints - start);
    std::vector<TPoint>& part = parts.emplace_back();
    for (int32_t k = start; k < start + count; ++k) part.push_back(map.ToLogical(shape.Points[k]));
    start += count;
  }
  return parts;
}

class TLayerPainter {
public:
  TLayerPainter(const TMapViewerLayer& layer, const TLayerStyle& style)
      : FLayer(layer), FStyle(style), FMap(layer.Extent, kResolution), FWriter(FMap.Setup()) {}

  std::vector<uint8_t> Paint() {
    FWriter.SetBackgroundTransparent(true);
    FWriter.SetPolyFillMode(emf::TEmfFillMode::Alternate);
    const uint32_t pen = FStyle.Stroke ? FWriter.CreatePen(emf::TEmfPenStyle::Solid, Units(FStyle.StrokeWidth), *FStyle.Stroke)
                                       : emf::stock::NullPen;
    const uint32_t brush = !FStyle.Fill ? emf::stock::NullBrush
                           : FStyle.Hatch ? FWriter.CreateHatchBrush(*FStyle.Hatch, *FStyle.Fill)
                                          : FWriter.CreateSolidBrush(*FStyle.Fill);
    FWriter.SelectObject(pen);
    FWriter.SelectObject(brush);
    for (int i = 0; i < FLayer.ObjectCount(); ++i) Shape(*FLayer.Objects(i));
    if (FStyle.Labels) Labels();
    return FWriter.Finish();
  }

private:
  void Shape(const TShapeRecord& shape) {
    const int32_t size = Units(FStyle.MarkerSize);
    switch (shape.Kind()) {
      case 1:
        FWriter.Marker(FMap.ToLogical(ToPoint(shape)), size, FStyle.Marker);
        break;
      case 8: {
        const auto& set = static_cast<const TMultiPointShape&>(shape);
        for (int32_t k = 0; k < set.NumPoints; ++k) FWriter.Marker(FMap.ToLogical(set.Points[k]), size, FStyle.Marker);
        break;
      }
      case 3:
        FWriter.PolyPolyline(Parts(static_cast<const TPolyShape&>(shape), FMap));
        break;
      case 5:
        FWriter.PolyPolygon(Parts(static_cast<const TPolyShape&>(shape), FMap));
        break;
      default:
        break;
    }
  }

  void Labels() {
    emf::TEmfFontSpec font;
    font.FaceName = emf::Utf16FromUtf8(FStyle.Font);
    font.Height = -Units(FStyle.FontSize);
    font.Weight = FStyle.Bold ? 700 : 400;
    const uint32_t handle = FWriter.CreateFont(font);
    FWriter.SelectObject(handle);
    FWriter.SetTextColor(FStyle.LabelColor);
    const int32_t gap = Units(FStyle.MarkerSize) / 2 + Units(2);
    for (int i = 0; i < FLayer.ObjectCount(); ++i) {
      const TShapeRecord& shape = *FLayer.Objects(i);
      const bool point = shape.Kind() == 1 || shape.Kind() == 8;
      TPoint at = FMap.ToLogical(LabelPoint(shape));
      // Point labels stand to the right of the marker, others on the middle.
      FWriter.SetTextAlign(point ? emf::text_align::Left | emf::text_align::Baseline
                                 : emf::text_align::Center | emf::text_align::Baseline);
      if (point) at.X += gap;
      FWriter.TextOut(at, emf::Utf16FromCp1251(FLayer.ObjectText(i)));
    }
  }

  // Where an object's label goes: the point itself, or the middle of its
  // largest part (the bounds' centre of a country with far islands lies in the sea).
  static TFlatPoint LabelPoint(const TShapeRecord& shape) {
    if (shape.Kind() != 3 && shape.Kind() != 5) return ShapeBoundsCenter(&shape);
    const auto& poly = static_cast<const TPolyShape&>(shape);
    int32_t start = 0, bestStart = 0, bestCount = 0;
    double bestSize = -1;
    for (int32_t i = 0; i < poly.NumParts && start < poly.NumPoints; ++i) {
      const int32_t count = std::min(std::max(poly.Parts[i], 0), poly.NumPoints - start);
      const TFlatRect r = PointsBounds({poly.Points + start, size_t(count)});
      const double size = count ? (r.Right - r.Left) + (r.Top - r.Bottom) : -1;
      if (size > bestSize) bestSize = size, bestStart = start, bestCount = count;
      start += count;
    }
    if (bestCount == 0) return ShapeBoundsCenter(&shape);
    if (shape.Kind() == 3) return poly.Points[bestStart + bestCount / 2];
    return FlatRectCenter(PointsBounds({poly.Points + bestStart, size_t(bestCount)}));
  }

  static TFlatPoint ToPoint(const TShapeRecord& shape) {
    const auto& p = static_cast<const TPointShape&>(shape);
    return {p.X, p.Y};
  }

  const TMapViewerLayer& FLayer;
  const TLayerStyle& FStyle;
  emf::TFlatToPicture FMap;
  TEmfWriter FWriter;
};

}  // namespace

std::vector<uint8_t> DrawLayerPicture(const TMapViewerLayer& layer, const TLayerStyle& style) {
  return TLayerPainter(layer, style).Paint();
}

}  // namespace orvix::tool
