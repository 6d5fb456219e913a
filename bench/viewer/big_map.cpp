/*
 * Builds a synthetic map in two matching forms: items in integer logical units that can be drawn
 * directly, and a packed document stream holding the same objects as flat shapes plus one EMF
 * picture per layer. One random geometry per object feeds both forms, and a single flat-to-logical
 * mapping serves items and pictures alike, so their coordinates agree. Pictures are drawn from the
 * finished items, so they come after all objects and before the document is serialized.
 */
#include "big_map.h"

#include <cmath>
#include <random>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "document/shape_record.h"
#include "emf/writer/emf_writer.h"
#include "emf/writer/flat_to_picture.h"

namespace orvix::bench {
namespace {

emf::TEmfColor ToEmf(const QColor& c) { return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())}; }

// Draws one layer's items in their stored order. Pen, brush and font are selected once, since they
// are the same for the whole layer; coordinates are written as they are, so the items must have
// been made with this same mapping.
std::vector<uint8_t> LayerPicture(const TBigMap& map, const TBigMapLayer& layer, const emf::TFlatToPicture& mapping) {
  emf::TEmfWriter w(mapping.Setup());
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, layer.PenWidth, ToEmf(layer.Pen)));
  // The line layer leaves its brush colour unset, which converts to black, but a polyline has no
  // fill, so it doesn't show.
  w.SelectObject(w.CreateSolidBrush(ToEmf(layer.Brush)));
  if (layer.Kind == TBigMapLayer::TKind::Points) {
    emf::TEmfLogFont font;
    font.FaceName = u"DejaVu Sans";
    // A negative height asks for the character height rather than the cell height, as in GDI
    // fonts.
    font.Height = -map.LabelHeight;
    font.Smoothed = true;
    w.SelectObject(w.CreateFont(font));
    w.SetBackgroundTransparent(true);
    w.SetTextColor({30, 30, 30});
  }
  auto points = [](const QPolygon& ring) {
    std::vector<TPoint> out;
    for (const QPoint& p : ring) out.push_back({p.x(), p.y()});
    return out;
  };
  for (const TBigMapItem& item : layer.Items) {
    switch (layer.Kind) {
      case TBigMapLayer::TKind::Polygons: {
        std::vector<std::vector<TPoint>> rings;
        for (const QPolygon& r : item.Rings) rings.push_back(points(r));
        w.PolyPolygon(rings);
        break;
      }
      case TBigMapLayer::TKind::Lines: w.Polyline(points(item.Rings[0])); break;
      case TBigMapLayer::TKind::Points:
        w.Marker({item.At.x(), item.At.y()}, map.MarkerSize, emf::TEmfMarker::Circle);
        w.TextOut({item.At.x() + map.MarkerSize, item.At.y()}, item.Label);
        break;
    }
  }
  return w.Finish();
}

}  // namespace

TBigMap MakeBigMap(int objects) {
  TBigMap map;
  const emf::TFlatToPicture mapping(map.Extent, 30000);
  map.LogicalWidth = mapping.LogicalWidth();
  map.LogicalHeight = mapping.LogicalHeight();
  const double area = (map.Extent.Right - map.Extent.Left) * (map.Extent.Top - map.Extent.Bottom);
  // Sizes shapes by the area each object has to itself, so coverage stays about the same as the
  // count grows: an area of 540 with 54000 objects gives 0.4 * sqrt(0.01) = 0.04.
  const double radius = 0.4 * std::sqrt(area / objects);  // degrees
  map.MarkerSize = 40;   // 2.6 px at the full extent in 1920 x 1080
  map.LabelHeight = 180;  // 12 px there
  map.Layers.resize(3);
  map.Layers[0] = {TBigMapLayer::TKind::Points, QColor(120, 30, 30), QColor(230, 80, 60), 0, {}};
  map.Layers[1] = {TBigMapLayer::TKind::Lines, QColor(40, 90, 200), QColor(), 2, {}};
  map.Layers[2] = {TBigMapLayer::TKind::Polygons, QColor(60, 110, 40), QColor(200, 230, 170), 0, {}};

  TMapViewerData document;
  document.SetLayerCount(3);
  // The fixed seed makes runs with the same count repeatable; adding or reordering draws changes
  // every object after them.
  std::mt19937 random(20261218);
  std::uniform_real_distribution<double> unit(0, 1);
  static const char16_t* const kNames[] = {u"Москва", u"Нижний Новгород", u"Волга 12", u"р. Ока", u"Тверь"};
  static const char* const kTexts[] = {"\xcc\xee\xf1\xea\xe2\xe0", "\xd0\xe5\xea\xe0", "\xd3\xf7\xe0\xf1\xf2\xee\xea"};
  auto logical = [&](double x, double y) {
    const TPoint p = mapping.ToLogical({x, y});
    return QPoint(p.X, p.Y);
  };
  for (int i = 0; i < objects; ++i) {
    const int kind = i % 5;  // 0, 1 polygons; 2, 3 lines; 4 points
    // Of every ten objects four are polygons, four lines and two points. The same index must pick
    // the layer in both forms.
    TBigMapLayer& layer = map.Layers[kind < 2 ? 2 : kind < 4 ? 1 : 0];
    TMapViewerLayer& docLayer = document.Layer(kind < 2 ? 2 : kind < 4 ? 1 : 0);
    const double cx = 30 + 30 * unit(random), cy = 45 + 18 * unit(random);
    TBigMapItem item;
    std::vector<std::vector<TFlatPoint>> rings;
    if (kind < 2) {
      const int n = 8 + int(unit(random) * 9);
      // Both polygons of every tenth group of five get a hole: objects 0, 1, 50, 51 and so on.
      const bool holed = (i / 5) % 10 == 0;
      for (int r = 0; r < (holed ? 2 : 1); ++r) {
        std::vector<TFlatPoint> ring;
        for (int v = 0; v <= n; ++v) {
          // The hole runs in the opposite direction to the outer ring.
          const double a = (r ? -1 : 1) * 2 * M_PI * (v % n) / n;
          // Outer corners lie at 0.7 to 1 radius; with at least 8 of them the edges stay beyond
          // about 0.64, so a hole at 0.4 fits inside.
          const double d = radius * (r ? 0.4 : 0.7 + 0.3 * unit(random));
          ring.push_back({cx + d * std::cos(a), cy + d * std::sin(a) * 0.7});
        }
        rings.push_back(ring);
      }
    } else if (kind < 4) {
      std::vector<TFlatPoint> line{{cx, cy}};
      const int n = 6 + int(unit(random) * 7);
      for (int v = 1; v < n; ++v)
        line.push_back({line.back().X + radius * (unit(random) - 0.3), line.back().Y + radius * (unit(random) - 0.5)});
      rings.push_back(line);
    }
    int points = 0;
    for (const auto& r : rings) points += int(r.size());
    TShapeRecord* shape = NewShape(&docLayer.Heap(), kind == 4 ? 1 : points, kind == 4 ? 0 : int(rings.size()),
                                   kind < 2 ? skPolygon : kind < 4 ? skPolyLine : skPoint);
    if (TPointShape* p = AsPointShape(shape)) p->X = cx, p->Y = cy;
    if (TPolyShape* poly = AsPolyShape(shape)) {
      int k = 0;
      double l = 1e9, t = -1e9, r = -1e9, b = 1e9;
      for (std::size_t part = 0; part < rings.size(); ++part) {
        // Parts holds the point count of each ring, not its start, while k runs on across rings: a
        // holed polygon with n = 8 has parts 9 and 9 and 18 points.
        poly->Parts[part] = int(rings[part].size());
        for (const TFlatPoint& p : rings[part]) {
          poly->Points[k++] = p;
          l = std::min(l, p.X), r = std::max(r, p.X), t = std::max(t, p.Y), b = std::min(b, p.Y);
        }
      }
      poly->Bounds = {l, t, r, b};
    }
    docLayer.AddObject(shape, std::string(kTexts[i % 3]) + " " + std::to_string(i));
    for (const auto& r : rings) {
      QPolygon ring;
      for (const TFlatPoint& p : r) ring << logical(p.X, p.Y);
      item.Rings.push_back(ring);
      item.Box |= ring.boundingRect();
    }
    if (kind == 4) {
      item.At = logical(cx, cy);
      item.Label = kNames[i % 5];
      // A roomy estimate made without font metrics: a 5-character label gets 7 * 180 = 1260 by 720
      // units, starting 40 left of the point and 360 above it.
      item.Box = QRect(item.At - QPoint(map.MarkerSize, 2 * map.LabelHeight),
                       QSize(int(item.Label.size() + 2) * map.LabelHeight, 4 * map.LabelHeight));
    }
    layer.Items.push_back(std::move(item));
  }
  for (int l = 0; l < 3; ++l) {
    TMapViewerLayer& docLayer = document.Layer(l);
    docLayer.Name = "layer " + std::to_string(l);
    docLayer.Visible = 1;
    docLayer.Extent = map.Extent;
    docLayer.SetPicture(LayerPicture(map, map.Layers[std::size_t(l)], mapping));
  }
  // Serialized once more without packing, just to learn the inflated size.
  TMemoryStream content;
  document.WriteContent(content);
  map.InflatedBytes = content.Size();
  TMemoryStream packed;
  document.SaveToStream(packed, 1);
  map.Packed = packed.TakeBytes();
  return map;
}

}  // namespace orvix::bench
