#include "tools/orvix/label_placement.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "document/shape_measures.h"
#include "emf/label_text.h"
#include "geometry/flat_rect.h"
#include "tools/orvix/label_metrics.h"

namespace orvix::tool {
namespace {

namespace bg = boost::geometry;
using TBgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBgPoint>;

// Room left free around every label, in pixels.
constexpr double kPadding = 2;

TBox Box(double left, double bottom, double right, double top) { return {{left, bottom}, {right, top}}; }

// The point count and first index of a poly shape's largest part (by bounds).
std::pair<int32_t, int32_t> LargestPart(const TPolyShape& poly) {
  int32_t start = 0, bestStart = 0, bestCount = 0;
  double bestSize = -1;
  for (int32_t i = 0; i < poly.NumParts && start < poly.NumPoints; ++i) {
    const int32_t count = std::min(std::max(poly.Parts[i], 0), poly.NumPoints - start);
    const TFlatRect r = PointsBounds({poly.Points + start, size_t(count)});
    const double size = count ? (r.Right - r.Left) + (r.Top - r.Bottom) : -1;
    if (size > bestSize) bestSize = size, bestStart = start, bestCount = count;
    start += count;
  }
  return {bestStart, bestCount};
}

TFlatRect LargestPartBounds(const TShapeRecord& shape) {
  const auto& poly = static_cast<const TPolyShape&>(shape);
  const auto [start, count] = LargestPart(poly);
  return count ? PointsBounds({poly.Points + start, size_t(count)}) : ShapeBounds(&shape);
}

// Where a label goes first: the point itself, or the middle of the object's
// largest part (a country's bounds may be centred on the sea between islands).
TFlatPoint Anchor(const TShapeRecord& shape) {
  if (shape.Kind() != skPolyLine && shape.Kind() != skPolygon) return ShapeBoundsCenter(&shape);
  const auto& poly = static_cast<const TPolyShape&>(shape);
  const auto [start, count] = LargestPart(poly);
  if (count == 0) return ShapeBoundsCenter(&shape);
  if (shape.Kind() == skPolyLine) return poly.Points[start + count / 2];
  return FlatRectCenter(PointsBounds({poly.Points + start, size_t(count)}));
}

// Shifts of an area label from the middle, in label widths and heights,
// nearest first (the middle itself is tried before them).
const std::vector<std::pair<double, double>>& AreaOffsets() {
  static const std::vector<std::pair<double, double>> offsets = [] {
    std::vector<std::pair<double, double>> o;
    for (double dx = -0.75; dx <= 0.75; dx += 0.25)
      for (double dy = -3; dy <= 3; dy += 0.6)
        if (std::abs(dx) > 1e-9 || std::abs(dy) > 1e-9) o.push_back({dx, dy});
    std::stable_sort(o.begin(), o.end(), [](const auto& a, const auto& b) {
      return std::hypot(a.first * 4, a.second) < std::hypot(b.first * 4, b.second);
    });
    return o;
  }();
  return offsets;
}

bool IsPoint(const TShapeRecord& shape) { return shape.Kind() == skPoint || shape.Kind() == skMultiPoint; }

class TPlacer {
public:
  TPlacer(const TFlatRect& extent, double pixel) : FExtent(extent), FPixel(pixel) {}

  void AddMarkers(const std::vector<TLabelLayer>& layers) {
    for (const TLabelLayer& l : layers) {
      if (!l.Look) continue;
      for (const TDrawnFeature& f : l.Content->Features) {
        if (!IsPoint(*f.Shape)) continue;
        const double r = l.Look->Styles[f.Style].MarkerSize / 2 * FPixel;
        for (const TFlatPoint& p : Points(*f.Shape)) FTaken.insert(Box(p.X - r, p.Y - r, p.X + r, p.Y + r));
      }
    }
  }

  // The label's baseline origin, or nothing when every position is taken.
  std::optional<TFlatPoint> Place(const TDrawnFeature& f, const TLayerStyle& style, const TTextExtent& text) {
    const double w = text.Width * FPixel, a = text.Ascent * FPixel, d = text.Descent * FPixel;
    const double rim = (kPadding + (style.Halo ? style.HaloWidth : 0)) * FPixel;
    const TFlatPoint at = Anchor(*f.Shape);
    const double h = a + d;
    std::vector<TFlatPoint> corners;  // bottom-left corners of the candidate boxes
    if (IsPoint(*f.Shape)) {
      // Clear of the own marker with the padding around the label.
      const double gap = (style.MarkerSize / 2 + 1) * FPixel + rim;
      // The usual order of map makers: right, its corners, left, its corners, above, below.
      const double side = gap;
      corners = {{at.X + gap, at.Y - h / 2},        {at.X + side, at.Y + side},      {at.X + side, at.Y - side - h},
                 {at.X - gap - w, at.Y - h / 2},    {at.X - side - w, at.Y + side},  {at.X - side - w, at.Y - side - h},
                 {at.X - w / 2, at.Y + gap},        {at.X - w / 2, at.Y - gap - h}};
    } else {
      corners = {{at.X - w / 2, at.Y - h / 2}};
      // An area's label may move off its middle, nearest places first, as long
      // as it stays over the area's largest part.
      if (f.Shape->Kind() == skPolygon) {
        const TFlatRect part = LargestPartBounds(*f.Shape);
        for (const auto& [dx, dy] : AreaOffsets()) {
          const TFlatPoint c{at.X - w / 2 + dx * w, at.Y - h / 2 + dy * h};
          if (c.X >= part.Left && c.X + w <= part.Right && c.Y >= part.Bottom && c.Y + h <= part.Top)
            corners.push_back(c);
        }
      }
    }
    for (const TFlatPoint& c : corners) {
      const TBox box = Box(c.X - rim, c.Y - rim, c.X + w + rim, c.Y + a + d + rim);
      if (!Inside(box) || FTaken.qbegin(bg::index::intersects(box)) != FTaken.qend()) continue;
      FTaken.insert(box);
      return TFlatPoint{c.X, c.Y + d};
    }
    return std::nullopt;
  }

private:
  static std::vector<TFlatPoint> Points(const TShapeRecord& shape) {
    if (shape.Kind() == skPoint) return {ShapeBoundsCenter(&shape)};
    const auto& set = static_cast<const TPointSetShape&>(shape);
    return {set.Points, set.Points + set.NumPoints};
  }
  bool Inside(const TBox& b) const {
    return b.min_corner().get<0>() >= FExtent.Left && b.max_corner().get<0>() <= FExtent.Right &&
           b.min_corner().get<1>() >= FExtent.Bottom && b.max_corner().get<1>() <= FExtent.Top;
  }

  TFlatRect FExtent;
  double FPixel;
  bg::index::rtree<TBox, bg::index::quadratic<16>> FTaken;
};

// Trims blanks and control characters, as object texts are.
std::u16string LabelText(const std::string& utf8) {
  std::u16string text = emf::Utf16FromUtf8(utf8);
  const auto blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  return {first, text.end()};
}

}  // namespace

TLabelPlan PlaceLabels(const std::vector<TLabelLayer>& layers, const TFlatRect& extent, double pixel) {
  TLabelPlan plan;
  plan.Layers.resize(layers.size());
  TPlacer placer(extent, pixel);
  placer.AddMarkers(layers);
  std::vector<size_t> layerOrder;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].Look && layers[i].Look->Labels) layerOrder.push_back(i);
  std::stable_sort(layerOrder.begin(), layerOrder.end(),
                   [&](size_t a, size_t b) { return layers[a].Look->LabelRank < layers[b].Look->LabelRank; });
  for (const size_t i : layerOrder) {
    const TLabelLayer& l = layers[i];
    const std::vector<TLabelRequest>& labels = l.Content->Labels;
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return labels[a].Priority > labels[b].Priority; });
    for (size_t k : order) {
      const TDrawnFeature& f = l.Content->Features[labels[k].Feature];
      std::u16string text = LabelText(labels[k].Text);
      if (text.empty()) continue;
      const TLayerStyle& style = l.Look->Styles[f.Style];
      TTextExtent metrics = MeasureLabel(text, style);
      if (const std::optional<TFlatPoint> origin = placer.Place(f, style, metrics))
        plan.Layers[i].push_back({f.Style, *origin, std::move(text), std::move(metrics.Advances)});
      else
        ++plan.Dropped;
    }
  }
  return plan;
}

}  // namespace orvix::tool
