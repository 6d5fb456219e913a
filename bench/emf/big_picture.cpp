/*
 * Builds a random picture once as integer logical coordinates, then records that same list with an
 * EMF writer, so playback and direct drawing get identical primitives in the same order. The seed
 * is fixed, so equal arguments repeat the picture from run to run. A shape's style index also
 * picks the writer's pen and brush handles, which are therefore created in style order.
 */
#include "big_picture.h"

#include "emf/flat_to_picture.h"

#include <cmath>
#include <random>

namespace orvix::bench {
namespace {

constexpr int kStyles = 16;
constexpr int kRun = 100;

emf::TEmfColor ToEmf(const QColor& c) { return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())}; }

}  // namespace

BigPicture MakeBigPicture(int polygons, int lines, int labels) {
  const emf::TFlatToPicture map({0, 1080, 1920, 0}, 30000);
  BigPicture out;
  out.LogicalWidth = map.LogicalWidth();
  out.LogicalHeight = map.LogicalHeight();
  const double px = map.Scale();  // logical units per picture pixel at 1920 x 1080

  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int s = 0; s < kStyles; ++s) {
    BigPictureStyle style;
    style.Pen = QColor::fromHsv(s * 360 / kStyles, 200, 120);
    style.PenWidth = s % 4 == 3 ? int(std::lround(2 * px)) : 0;
    style.Brush = QColor::fromHsv(s * 360 / kStyles, 80, 230);
    out.Styles.push_back(style);
  }
  auto randomShape = [&](int vertices, double radius, bool filled, int style) {
    BigPictureShape shape;
    shape.Style = style;
    shape.Filled = filled;
    const double cx = unit(random) * 1920, cy = unit(random) * 1080;
    for (int v = 0; v < vertices; ++v) {
      // Angles stop one step short of a full turn: six vertices end at 300 degrees, so an unfilled
      // shape stays open.
      const double a = 2 * M_PI * v / vertices;
      const double r = radius * (0.6 + 0.4 * unit(random));
      const TPoint p = map.ToLogical(TFlatPoint{cx + r * std::cos(a), 1080 - (cy + r * std::sin(a))});
      shape.Points << QPoint(p.X, p.Y);
    }
    return shape;
  };
  // Shape 250 gets style 250 / 100 % 16 = 2; shape 1600 starts again at style 0.
  for (int i = 0; i < polygons; ++i) out.Shapes.push_back(randomShape(8, 5 + 20 * unit(random), true, i / kRun % kStyles));
  for (int i = 0; i < lines; ++i) out.Shapes.push_back(randomShape(6, 10 + 30 * unit(random), false, i / kRun % kStyles));
  static const char16_t* const kNames[] = {u"Москва", u"Нижний Новгород", u"Volga 12", u"р. Ока", u"Тверь"};
  out.LabelHeight = int(std::lround(13 * px));
  for (int i = 0; i < labels; ++i) {
    // Corners stay 120 pixels off the right edge and 20 off the bottom, which leaves room for the
    // text.
    const TPoint p = map.ToLogical(TFlatPoint{unit(random) * 1800, 1080 - unit(random) * 1060});
    out.Labels.push_back({QPoint(p.X, p.Y), kNames[i % 5]});
  }

  emf::TEmfWriter writer(map.Setup());
  std::vector<std::uint32_t> pens, brushes;
  for (const BigPictureStyle& s : out.Styles) {
    pens.push_back(writer.CreatePen(emf::TEmfPenStyle::Solid, s.PenWidth, ToEmf(s.Pen)));
    brushes.push_back(writer.CreateSolidBrush(ToEmf(s.Brush)));
  }
  // No style has index -1, so the first shape selects its pen and brush.
  int current = -1;
  for (const BigPictureShape& shape : out.Shapes) {
    if (shape.Style != current) {
      current = shape.Style;
      writer.SelectObject(pens[std::size_t(current)]);
      writer.SelectObject(brushes[std::size_t(current)]);
    }
    std::vector<TPoint> points;
    for (const QPoint& p : shape.Points) points.push_back({p.x(), p.y()});
    if (shape.Filled)
      writer.PolyPolygon({points});
    else
      writer.Polyline(points);
  }
  emf::TEmfLogFont font;
  font.FaceName = u"Arial";
  // Negative means em height; a positive value would be taken as cell height and give smaller
  // letters.
  font.Height = -out.LabelHeight;
  font.Smoothed = true;
  writer.SelectObject(writer.CreateFont(font));
  // The direct drawing in emf_bench.cpp uses this same grey, so change both together.
  writer.SetTextColor({40, 40, 40});
  for (const BigPictureLabel& label : out.Labels) writer.TextOut({label.At.x(), label.At.y()}, label.Text);
  out.Emf = writer.Finish();
  return out;
}

}  // namespace orvix::bench
