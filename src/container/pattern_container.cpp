/*
 * Draws a chequer board, its outline and a ring in horizontal bands, so that a pass can stop
 * between bands and go on later. DoBeforeContentDraw must come first in a pass: it sets FNextRow,
 * which DrawContent advances band by band and keeps between calls. CellColor serves both the
 * drawing and ExpectedColorAt, so the two agree on the board; the expected colour leaves out ring
 * and outline.
 */
#include "container/pattern_container.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <QPainter>

namespace orvix {

QColor TPatternContainer::CellColor(int i, int j) {
  static const QColor palette[] = {QColor(222, 184, 135), QColor(143, 188, 143),
                                   QColor(100, 149, 237), QColor(240, 128, 128),
                                   QColor(238, 221, 130), QColor(186, 145, 214)};
  // The second remainder keeps negative cells inside the palette: i = -1, j = 0 gives -1, then 5.
  // Cell (3, 2) gives 7 % 6 = 1.
  const int k = ((i + 2 * j) % 6 + 6) % 6;
  return palette[k];
}

QColor TPatternContainer::ExpectedColorAt(const TFlatPoint& p) const {
  // Left and bottom edges belong to the board, right and top edges do not: with the default extent
  // X = 0 is inside and X = 1000 outside.
  if (p.X < Extent.Left || p.X >= Extent.Right || p.Y < Extent.Bottom || p.Y >= Extent.Top)
    return Color();
  return CellColor(static_cast<int>(std::floor((p.X - Extent.Left) / CellSize)),
                   static_cast<int>(std::floor((p.Y - Extent.Bottom) / CellSize)));
}

void TPatternContainer::GetFullExtent(TFlatRect& r) {
  TCustomContainer::GetFullExtent(r);
  r = Extent;
}

void TPatternContainer::DoBeforeContentDraw(QPainter& canvas, const TRect& rect) {
  // A new pass starts from the top of its rectangle.
  FNextRow = rect.Top;
  ++Passes;
  TCustomContainer::DoBeforeContentDraw(canvas, rect);
}

bool TPatternContainer::DrawContent(QPainter& canvas, const TRect& rect, TDeadline deadline) {
  ++DrawCalls;
  for (int bands = 0; FNextRow < rect.Bottom; ++bands) {
    // Returning false leaves FNextRow at the first undrawn row, where the next call resumes. A
    // deadline that has already passed draws no band at all.
    if (DeadlinePassed(deadline) || (BandsPerStep > 0 && bands >= BandsPerStep)) return false;
    // The last band may be lower: with 100 rows and a band height of 16 it covers rows 96 to 99.
    const int bottom = std::min(FNextRow + BandHeight, rect.Bottom);
    DrawBand(canvas, {rect.Left, FNextRow, rect.Right, bottom});
    FNextRow = bottom;
    if (BandDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(BandDelayMs));
  }
  return true;
}

void TPatternContainer::DrawBand(QPainter& canvas, const TRect& band) {
  canvas.save();
  // Outline and ring are drawn whole for a band; the clip keeps just its rows and leaves finished
  // bands untouched.
  canvas.setClipRect(QRect(band.Left, band.Top, band.Right - band.Left, band.Bottom - band.Top),
                     Qt::IntersectClip);
  const TFlatRect f = ScreenRectToFlat(band);
  const int i0 = std::max(0, static_cast<int>(std::floor((f.Left - Extent.Left) / CellSize)));
  const int j0 = std::max(0, static_cast<int>(std::floor((f.Bottom - Extent.Bottom) / CellSize)));
  // The upper bounds are exclusive: with cell size 50, a band from 120 to 260 gives columns 2 to
  // 5. A band beside the board gives an empty range.
  const int i1 = static_cast<int>(std::ceil((std::min(f.Right, Extent.Right) - Extent.Left) / CellSize));
  const int j1 = static_cast<int>(std::ceil((std::min(f.Top, Extent.Top) - Extent.Bottom) / CellSize));
  for (int j = j0; j < j1; ++j)
    for (int i = i0; i < i1; ++i) {
      const double l = Extent.Left + i * CellSize, b = Extent.Bottom + j * CellSize;
      // Cells at the top and right are cut at the extent when its size is no multiple of CellSize.
      const TRect r = FlatRectToScreen({l, std::min(b + CellSize, Extent.Top),
                                        std::min(l + CellSize, Extent.Right), b});
      canvas.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), CellColor(i, j));
    }
  // A ring and the outline make position and scale easy to judge by eye.
  const TRect outline = FlatRectToScreen(Extent);
  canvas.setPen(QPen(Qt::black, 2));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(QRect(outline.Left, outline.Top, outline.Right - outline.Left,
                        outline.Bottom - outline.Top));
  const double radius = std::min(Extent.Right - Extent.Left, Extent.Top - Extent.Bottom) / 4;
  const TPoint centre = FlatToScreen({(Extent.Left + Extent.Right) / 2, (Extent.Top + Extent.Bottom) / 2});
  const double r = FlatToScreenLength(radius);
  // The ring's line scales with its radius but stays at least 2 pixels wide: a radius of 60 gives
  // 5, a radius of 12 gives 2.
  const double width = std::max(2.0, r / 12);
  // Stroking is costly: only bands that meet the ring stroke it, and only
  // the arc pieces near the band are not cut off by the clip anyway.
  const QRectF ring(centre.X - r - width, centre.Y - r - width, 2 * (r + width), 2 * (r + width));
  if (ring.intersects(QRectF(band.Left, band.Top, band.Right - band.Left, band.Bottom - band.Top))) {
    canvas.setPen(QPen(QColor(40, 40, 90), width));
    canvas.drawEllipse(QPointF(centre.X, centre.Y), r, r);
  }
  canvas.restore();
}

}  // namespace orvix
