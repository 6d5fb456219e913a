#include "tools/orvix/layer_picture.h"

#include <cmath>
#include <map>
#include <tuple>

#include "emf/writer/flat_to_picture.h"
#include "emf/label_text.h"

namespace orvix::tool {
namespace {

using emf::TEmfWriter;

// The parts of a poly shape as logical point lists.
std::vector<std::vector<TPoint>> Parts(const TPolyShape& shape, const emf::TFlatToPicture& map) {
  // Parts holds point counts, not start offsets. Each count is cut to the points that remain: 10
  // points with counts 4 and 9 give parts of 4 and 6. A negative count gives an empty part.
  std::vector<std::vector<TPoint>> parts;
  int32_t start = 0;
  for (int32_t i = 0; i < shape.NumParts && start < shape.NumPoints; ++i) {
    const int32_t count = std::min(std::max(shape.Parts[i], 0), shape.NumPoints - start);
    std::vector<TPoint>& part = parts.emplace_back();
    part.reserve(size_t(count));
    for (int32_t k = start; k < start + count; ++k) part.push_back(map.ToLogical(shape.Points[k]));
    start += count;
  }
  return parts;
}

// The pens, brushes and fonts of one style, made once per picture.
struct TStyleObjects {
  uint32_t Pen = emf::stock::kNullPen, Brush = emf::stock::kNullBrush, Font = 0, HaloPen = 0;
};

class TLayerPainter {
public:
  TLayerPainter(const TMapViewerLayer& layer, const TLayerLook& look, double pixel, const std::optional<emf::TPictureGrid>& grid)
      : FLayer(layer), FLook(look), FMap(grid ? emf::TFlatToPicture(layer.Extent, *grid) : emf::TFlatToPicture(layer.Extent)),
        FWriter(FMap.Setup()), FUnitsPerPixel(pixel * FMap.Scale()) {}

  std::vector<uint8_t> Paint(const TLayerContent& content, const std::vector<TPlacedLabel>& labels) {
    FWriter.SetBackgroundTransparent(true);
    FWriter.SetPolyFillMode(emf::TEmfFillMode::Alternate);
    // One entry per style in the same order, so a style index also finds its objects.
    for (const TLayerStyle& s : FLook.Styles) FObjects.push_back(MakeObjects(s));
    for (const TDrawnFeature& f : content.Features) {
      Select(f.Style);
      Shape(*f.Shape, FLook.Styles[f.Style]);
    }
    for (const TPlacedLabel& l : labels) Label(l);
    return FWriter.Finish();
  }

private:
  // Negative sizes count as 0, and halves round away from zero: at 2.5 units per pixel, 3 pixels
  // give 7.5 and so 8 units.
  int32_t Units(double pixels) const { return int32_t(std::lround(std::max(pixels, 0.0) * FUnitsPerPixel)); }

  TStyleObjects MakeObjects(const TLayerStyle& s) {
    TStyleObjects o;
    // Screen widths are cosmetic pens, one device pixel at every zoom.
    const int32_t width = s.StrokeUnits == TStrokeUnits::Map ? Units(s.StrokeWidth) : 0;
    if (s.Stroke) o.Pen = FWriter.CreatePen(s.Dash, width, *s.Stroke);
    // The hatch takes its colour from the fill, so a hatch without a fill keeps the null brush.
    if (s.Fill) o.Brush = s.Hatch ? FWriter.CreateHatchBrush(*s.Hatch, *s.Fill) : FWriter.CreateSolidBrush(*s.Fill);
    return o;
  }

  void Select(uint32_t style) {
    // Runs of features with one style select their objects once. Labels change only the font, so
    // what is remembered here stays true.
    if (style == FSelected) return;
    FSelected = style;
    FWriter.SelectObject(FObjects[style].Pen);
    FWriter.SelectObject(FObjects[style].Brush);
  }

  void Shape(const TShapeRecord& shape, const TLayerStyle& style) {
    const int32_t size = Units(style.MarkerSize);
    switch (shape.Kind()) {
      case skPoint: {
        const auto& p = static_cast<const TPointShape&>(shape);
        FWriter.Marker(FMap.ToLogical(TFlatPoint{p.X, p.Y}), size, style.Marker);
        break;
      }
      case skMultiPoint: {
        const auto& set = static_cast<const TMultiPointShape&>(shape);
        for (int32_t k = 0; k < set.NumPoints; ++k) FWriter.Marker(FMap.ToLogical(set.Points[k]), size, style.Marker);
        break;
      }
      case skPolyLine:
        FWriter.PolyPolyline(Parts(static_cast<const TPolyShape&>(shape), FMap));
        break;
      case skPolygon:
        // All rings go out in one call: under the alternate fill mode set in Paint, a ring inside
        // another becomes a hole.
        FWriter.PolyPolygon(Parts(static_cast<const TPolyShape&>(shape), FMap));
        break;
      default:
        break;
    }
  }

  // The style's font at `size` pixels (0: the style's own), turned by
  // `angle` degrees anticlockwise, made once.
  uint32_t Font(uint32_t style, double size = 0, double angle = 0) {
    const TLayerStyle& s = FLook.Styles[style];
    if (size <= 0) size = s.FontSize;
    const int32_t escapement = int32_t(std::lround(angle * 10));
    uint32_t& made = size == s.FontSize && escapement == 0 ? FObjects[style].Font : FOtherFonts[{style, size, escapement}];
    if (made) return made;
    emf::TEmfLogFont font;
    font.FaceName = emf::Utf16FromUtf8(s.Font);
    font.Height = -std::max(Units(size), 1);
    font.Weight = s.Bold ? 700 : 400;
    font.Escapement = escapement;
    return made = FWriter.CreateFont(font);
  }

  uint32_t HaloPen(uint32_t style) {
    if (FObjects[style].HaloPen) return FObjects[style].HaloPen;
    const TLayerStyle& s = FLook.Styles[style];
    // Half the pen lies inside the letters, under their fill.
    const int32_t width = 2 * std::max(Units(s.HaloWidth), 1);
    return FObjects[style].HaloPen = FWriter.CreateGeometricPen(width, *s.Halo);
  }

  // A halo is the letters' outline stroked once with a round-joined pen under
  // the text: one band at every zoom, and the text itself is written once
  // (a printout's text layer has each label once). The text goes without
  // advances: aliased glyphs fitted to the pixel grid stand at uneven gaps
  // at the face's unfitted widths, and at even ones at their own, which the
  // default face keeps within a pixel or two of the widths placed.
  void Label(const TPlacedLabel& l) {
    const TLayerStyle& s = FLook.Styles[l.Style];
    FWriter.SelectObject(Font(l.Style, l.FontSize, l.Angle));
    FWriter.SetTextAlign(emf::text_align::kLeft | emf::text_align::kBaseline);
    const TPoint origin = FMap.ToLogical(l.Origin);
    if (s.Halo) {
      FWriter.SelectObject(HaloPen(l.Style));
      FSelected = UINT32_MAX;
      FWriter.BeginPath();
      FWriter.TextOut(origin, l.Text);
      FWriter.EndPath();
      FWriter.StrokePath();
    }
    FWriter.SetTextColor(s.LabelColor);
    FWriter.TextOut(origin, l.Text);
  }

  const TMapViewerLayer& FLayer;
  const TLayerLook& FLook;
  emf::TFlatToPicture FMap;
  TEmfWriter FWriter;
  double FUnitsPerPixel;
  std::vector<TStyleObjects> FObjects;
  std::map<std::tuple<uint32_t, double, int32_t>, uint32_t> FOtherFonts;
  uint32_t FSelected = UINT32_MAX;
};

}  // namespace

std::vector<uint8_t> DrawLayerPicture(const TMapViewerLayer& layer, const TLayerContent& content,
                                      const TLayerLook& look, const std::vector<TPlacedLabel>& labels, double pixel,
                                      const std::optional<emf::TPictureGrid>& grid) {
  return TLayerPainter(layer, look, pixel, grid).Paint(content, labels);
}

double SymbolReach(const TLayerContent& content, const TLayerLook& look, double pixel) {
  double reach = 0;
  for (const TDrawnFeature& f : content.Features) {
    if (f.Style >= look.Styles.size()) continue;
    const TLayerStyle& s = look.Styles[f.Style];
    const double outline = !s.Stroke ? 0 : s.StrokeUnits == TStrokeUnits::Map ? std::max(s.StrokeWidth, 1.0) : 1.0;
    const uint8_t kind = f.Shape->BaseKind();
    const double size = kind == skPoint || kind == skMultiPoint ? std::max(s.MarkerSize, 1.0) + outline : outline;
    reach = std::max(reach, size / 2);
  }
  return reach * pixel;
}

}  // namespace orvix::tool
