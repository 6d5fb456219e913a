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

}  // namespace

bool TEmfPlayback::SmallEllipse(const QRect& box) {
  if (box.width() > kMaxSmallEllipse || box.height() > kMaxSmallEllipse) return false;
  const bool fill = FPaint.PrepareBrush();
  const bool stroke = PreparePen();
  if (stroke && (FPaint.PenWide() || FPaint.PenGaps())) return false;
  const TSpans spans = EllipseSpans(box.width(), box.height());
  const QColor penColor = FPaint.Pen().color();
  for (std::size_t row = 0; row < spans.size(); ++row) {
    const int y = box.top() + int(row);
    const auto [first, last] = spans[row];
    const auto [inFirst, inLast] = stroke ? Interior(spans, row) : spans[row];
    if (fill && inFirst < inLast) FPainter->fillRect(QRect(box.left() + inFirst, y, inLast - inFirst, 1), FPaint.Brush());
    if (!stroke) continue;
    if (inFirst >= inLast) {
      FPainter->fillRect(QRect(box.left() + first, y, last - first, 1), penColor);
      continue;
    }
    FPainter->fillRect(QRect(box.left() + first, y, inFirst - first, 1), penColor);
    FPainter->fillRect(QRect(box.left() + inLast, y, last - inLast, 1), penColor);
  }
  return true;
}

}  // namespace orvix::emf
