/*
 * Paints the items of a big map straight onto an image. DrawDirectly derives one scale and offset
 * per axis from the target rectangle and the map's logical size, which must not be zero. DrawLayer
 * then sets the layer's pen, brush and font once, skips items whose mapped box misses the image
 * and paints the rest at whole pixels.
 */
#include "direct_draw.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orvix::bench {
namespace {

struct TMapping {
  double Sx, Sy, Dx, Dy;
  QPoint Map(const QPoint& p) const { return QPoint(int(std::lround(p.x() * Sx + Dx)), int(std::lround(p.y() * Sy + Dy))); }
  // Keeps fractions, unlike the point version, since it only serves the visibility test.
  QRectF Map(const QRect& r) const { return QRectF(r.x() * Sx + Dx, r.y() * Sy + Dy, r.width() * Sx, r.height() * Sy); }
};

QPolygon Mapped(const TMapping& m, const QPolygon& ring) {
  QPolygon out(ring.size());
  for (int i = 0; i < ring.size(); ++i) out[i] = m.Map(ring[i]);
  return out;
}

void DrawLayer(const TBigMap& map, const TBigMapLayer& layer, const TMapping& m, const QRectF& shown, QPainter& p) {
  // Width 0 is Qt's cosmetic pen, one pixel at any scale. At 0.065 pixels per unit a width of 2
  // rounds to 0; at 64 times that scale it becomes 8.
  const int penWidth = int(std::floor(layer.PenWidth * m.Sx + 0.5));
  QPen pen(layer.Pen);
  pen.setWidth(penWidth <= 1 ? 0 : penWidth);
  p.setPen(pen);
  p.setBrush(layer.Brush.isValid() ? QBrush(layer.Brush) : QBrush());
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(1, int(std::lround(map.LabelHeight * m.Sy))));
  p.setFont(font);
  for (const TBigMapItem& item : layer.Items) {
    // A QRect from boundingRect is at least one unit wide and high, so a perfectly flat line still
    // has an area and is not dropped.
    if (!m.Map(item.Box).intersects(shown)) continue;
    switch (layer.Kind) {
      case TBigMapLayer::TKind::Polygons:
        if (item.Rings.size() == 1) {
          p.drawPolygon(Mapped(m, item.Rings[0]), Qt::OddEvenFill);
        } else {
          QPainterPath path;
          path.setFillRule(Qt::OddEvenFill);
          for (const QPolygon& r : item.Rings) path.addPolygon(Mapped(m, r)), path.closeSubpath();
          p.drawPath(path);
        }
        break;
      case TBigMapLayer::TKind::Lines: p.drawPolyline(Mapped(m, item.Rings[0])); break;
      case TBigMapLayer::TKind::Points: {
        const QPoint c = m.Map(item.At);
        const int d = std::max(1, int(std::lround(map.MarkerSize * m.Sx)));
        // The label below changes the pen, so each marker has to set it again.
        p.setPen(pen);
        p.drawEllipse(QRect(c.x() - d / 2, c.y() - d / 2, d, d));
        p.setPen(QColor(30, 30, 30));
        p.drawText(m.Map(item.At + QPoint(map.MarkerSize, 0)), QString::fromStdU16String(item.Label));
        break;
      }
    }
  }
}

}  // namespace

void DrawDirectly(const TBigMap& map, const QRectF& target, QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::white);
  const TMapping m{target.width() / map.LogicalWidth, target.height() / map.LogicalHeight, target.left(), target.top()};
  const QRectF shown(image.rect());
  for (auto layer = map.Layers.rbegin(); layer != map.Layers.rend(); ++layer) DrawLayer(map, *layer, m, shown, p);
}

}  // namespace orvix::bench
