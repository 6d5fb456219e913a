/*
 * Fills one layer with random shapes, alternating polygons and polylines, and records each in an
 * EMF picture in the same pass, so shapes and picture hold the same geometry in the same order.
 * The picture is attached only after the last shape. The fixed seed makes runs repeatable.
 */
#include "million_map.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "document/shape_measures.h"
#include "emf/emf_writer.h"
#include "emf/flat_to_picture.h"

namespace orvix::bench {
namespace {

constexpr int kStyles = 16;
constexpr int kRun = 100;  // features per style, as map classes come in runs

}  // namespace

void FillMillionMapLayer(TMapViewerLayer& Layer, int Count, double W, double H) {
  // Set first because the mapping below is built from it.
  Layer.Extent = {0, H, W, 0};
  const emf::TFlatToPicture map(Layer.Extent, 1 << 20);
  emf::TEmfWriter writer(map.Setup());
  std::vector<std::uint32_t> pens, brushes;
  for (int s = 0; s < kStyles; ++s) {
    const auto hue = std::uint8_t(s * 255 / kStyles);
    pens.push_back(writer.CreatePen(emf::TEmfPenStyle::Solid, 0, {hue, 90, 60}));
    brushes.push_back(writer.CreateSolidBrush({230, std::uint8_t(200 + s * 3), hue}));
  }
  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> unit(0, 1);
  const double size = std::sqrt(W * H / Count);  // one object per cell of this side
  char text[32];
  for (int i = 0; i < Count; ++i) {
    // Styles change once per run and wrap around: object 1700 starts run 17 and takes style 17 %
    // 16 = 1.
    if (i % kRun == 0) {
      writer.SelectObject(pens[std::size_t(i / kRun % kStyles)]);
      writer.SelectObject(brushes[std::size_t(i / kRun % kStyles)]);
    }
    const bool polygon = i % 2 == 0;
    const int n = polygon ? 8 : 6;
    const TFlatPoint c{unit(random) * W, unit(random) * H};
    TPolyShape* shape = polygon ? NewPolygonShape(&Layer.Heap(), n, 1) : NewPolyLineShape(&Layer.Heap(), n, 1);
    std::vector<TFlatPoint> points(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      // The distance from the centre is a quarter to a half of the cell side, so a shape is never
      // wider than one cell.
      const double a = 2 * M_PI * k / n, r = size / 2 * (0.5 + unit(random) / 2);
      points[std::size_t(k)] = shape->Points[k] = {c.X + r * std::cos(a), c.Y + r * std::sin(a)};
    }
    // Needs all points of the shape in place.
    UpdateShapeBounds(shape);
    std::snprintf(text, sizeof text, "\xCE\xE1\xFA\xE5\xEA\xF2 %d", i + 1);  // "Объект N"
    Layer.AddObject(shape, text);
    if (polygon)
      writer.PolyPolygon({map.ToLogical(points)});
    else
      writer.Polyline(map.ToLogical(points));
  }
  Layer.SetPicture(writer.Finish());
}

}  // namespace orvix::bench
