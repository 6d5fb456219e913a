// Ellipses of a few pixels, filled and outlined pixel for pixel: city dots
// of a world map are this small, and a smooth shape loses a third of them.

#include "emf/player/ellipse_spans.h"
#include "emf/player/emf_playback.h"

#include <algorithm>

namespace orvix::emf {

namespace {

// Larger ellipses are drawn as paths, where a pixel more or less is not seen.
constexpr int kMaxSmallEllipse = 32;

using TSpans = std::vector<std::pair<int, int>>;

// Columns of `row` that are not outline: inside the row, its neighbours and
// their ends.
std::pair<int, int> Interior(const TSpans& spans, std::size_t row) {
  if (row == 0 || row + 1 >= spans.size()) return {0, 0};
  const int first = std::max({spans[row].first + 1, spans[row - 1].first, spans[row + 1].first});
  const int last = std::min({spans[row].second - 1, spans[row - 1].second, spans[row + 1].second});
  return {first, std::max(first, last)};
}

// The ellipse's rows, filled with `brush` inside and `penColor` on the
// outline, with the box's top left corner at `origin`.
void FillSpans(QPainter& painter, QPoint origin, const QSize& size, const QBrush* brush, const QColor* penColor) {
  const TSpans spans = EllipseSpans(size.width(), size.height());
  for (std::size_t row = 0; row < spans.size(); ++row) {
    const int y = origin.y() + int(row);
    const auto [first, last] = spans[row];
    const auto [inFirst, inLast] = penColor ? Interior(spans, row) : spans[row];
    if (brush && inFirst < inLast) painter.fillRect(QRect(origin.x() + inFirst, y, inLast - inFirst, 1), *brush);
    if (!penColor) continue;
    if (inFirst >= inLast) {
      painter.fillRect(QRect(origin.x() + first, y, last - first, 1), *penColor);
      continue;
    }
    painter.fillRect(QRect(origin.x() + first, y, inFirst - first, 1), *penColor);
    painter.fillRect(QRect(origin.x() + inLast, y, last - inLast, 1), *penColor);
  }
}

bool WholeTranslation(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

bool OnTrueColourImage(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return false;
  const QImage::Format f = static_cast<const QImage*>(device)->format();
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

bool TEllipseSprites::TKey::operator==(const TKey& o) const {
  return Width == o.Width && Height == o.Height && Fill == o.Fill && Stroke == o.Stroke && Brush == o.Brush &&
         Pen == o.Pen;
}

const QImage& TEllipseSprites::Get(const TKey& key) {
  if (FLast < FSprites.size() && FSprites[FLast].first == key) return FSprites[FLast].second;
  for (FLast = 0; FLast < FSprites.size(); ++FLast)
    if (FSprites[FLast].first == key) return FSprites[FLast].second;
  // Markers of a map have a few styles and sizes; anything else starts over.
  if (FSprites.size() >= kMaxSprites) FSprites.clear();
  const QSize size(key.Width, key.Height);
  QImage sprite(size, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainter painter(&sprite);
    const QBrush brush{QColor::fromRgba(key.Brush)};
    const QColor pen = QColor::fromRgba(key.Pen);
    FillSpans(painter, QPoint(0, 0), size, key.Fill ? &brush : nullptr, key.Stroke ? &pen : nullptr);
  }
  FSprites.emplace_back(key, std::move(sprite));
  FLast = FSprites.size() - 1;
  return FSprites[FLast].second;
}

bool TEmfPlayback::SmallEllipse(const QRect& box) {
  if (box.width() > kMaxSmallEllipse || box.height() > kMaxSmallEllipse) return false;
  const bool fill = FPaint.PrepareBrush();
  const bool stroke = PreparePen();
  if (stroke && (FPaint.PenWide() || FPaint.PenGaps())) return false;
  if (!fill && !stroke) return true;
  const QBrush& brush = FPaint.Brush();
  const QColor penColor = FPaint.Pen().color();
  // A marker of opaque colours laid on a true-colour image without scaling,
  // mixing or smoothing is its sprite's pixels: drawn once per style and size.
  const bool sprite = (!fill || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 255)) &&
                      (!stroke || penColor.alpha() == 255) && !FOptions.Antialias &&
                      FPainter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                      FPainter->opacity() == 1 && WholeTranslation(FPainter->deviceTransform()) &&
                      OnTrueColourImage(*FPainter);
  if (sprite) {
    const TEllipseSprites::TKey key{box.width(), box.height(), fill, stroke, fill ? brush.color().rgba() : 0u,
                                    stroke ? penColor.rgba() : 0u};
    FPainter->drawImage(box.topLeft(), FSprites.Get(key));
    return true;
  }
  FillSpans(*FPainter, box.topLeft(), box.size(), fill ? &brush : nullptr, stroke ? &penColor : nullptr);
  return true;
}

}  // namespace orvix::emf
