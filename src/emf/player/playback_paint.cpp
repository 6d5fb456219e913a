// The few drawing primitives every shape goes through, with the pen and
// brush of the cache.

#include "emf/player/emf_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvix::emf {

namespace {

// GDI centres wide lines of odd width on pixel centres and of even width on
// pixel corners, Qt always on the coordinates: odd strokes move by half a pixel
// to land where GDI puts them, a little less so that the first pixel along the
// line is drawn and the last left out, as GDI does.
class TPixelCentred {
 public:
  TPixelCentred(QPainter& painter, bool active) : FPainter(painter), FActive(active) {
    if (FActive) FPainter.translate(kShift, kShift);
  }
  ~TPixelCentred() {
    if (FActive) FPainter.translate(-kShift, -kShift);
  }

 private:
  static constexpr double kShift = 0.5 - 1.0 / 64;
  QPainter& FPainter;
  bool FActive;
};

bool OddWidth(double width) { return std::fmod(width, 2.0) >= 0.5; }

// Figures of fewer points are drawn as they are.
constexpr qsizetype kFewestToReduce = 16;
// Areas beyond this stay out of the integer arithmetic below.
constexpr double kMaxReduced = 1 << 29;
// Figures reaching beyond this are cut by the rasteriser itself, in its own
// arithmetic: shortened they might be cut elsewhere, or not at all.
constexpr int kRasterLimit = 1 << 22;

// Which of the four half-planes beyond the edges of [left, right] x [top, bottom] hold `p`.
struct TOutside {
  int Left, Top, Right, Bottom;
  int operator()(QPoint p) const {
    return int(p.x() < Left) | int(p.x() > Right) << 1 | int(p.y() < Top) << 2 | int(p.y() > Bottom) << 3;
  }
};

// Each run of consecutive points that all lie beyond one edge becomes the
// straight line between its ends. That line stays beyond the edge as the run
// did, and the run and the line together wind round no point on this side of
// it: inside the area the figure fills, and strokes with a pen that cannot
// reach in from beyond, the same pixels. False when no run was shortened.
bool KeepNear(const QPolygon& figure, const TOutside& outside, QPolygon& reduced) {
  const QPoint* in = figure.constData();
  const std::size_t count = std::size_t(figure.size());
  reduced.resize(figure.size());
  QPoint* out = reduced.data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (std::abs(in[i].x()) > kRasterLimit || std::abs(in[i].y()) > kRasterLimit) return false;
  for (std::size_t i = 0; i < count;) {
    int beyond = outside(in[i]);
    std::size_t end = i + 1;
    for (; beyond != 0 && end < count; ++end) {
      const int both = beyond & outside(in[end]);
      if (both == 0) break;
      beyond = both;
    }
    out[kept++] = in[i];
    if (end - 1 > i) out[kept++] = in[end - 1];
    i = end;
  }
  reduced.resize(qsizetype(kept));
  return kept < count;
}

}  // namespace

const QPolygon& TEmfPlayback::NearArea(const QPolygon& figure, bool stroke) {
  // Only a play into part of the target may leave out what does not show.
  if (!FCull || figure.size() < kFewestToReduce) return figure;
  // A styled pen's dashes run on along the figure's length.
  if (stroke && (FPaint.PenGaps() || FPaint.Pen().style() != Qt::SolidLine)) return figure;
  // Pen reach below is in pixels of the painter's coordinates.
  if (FPainter->worldTransform().type() > QTransform::TxTranslate) return figure;
  // The pixels a stroke paints beyond its points: half the pen, its mitres
  // and square caps, and a few pixels of rounding.
  const double reach =
      4 + (stroke && FPaint.PenWide() ? FPaint.PenWidth() * std::max(1.5, FPaint.Pen().miterLimit()) : 0);
  const QRectF keep = FArea.adjusted(-reach, -reach, reach, reach);
  if (!(keep.left() > -kMaxReduced && keep.right() < kMaxReduced && keep.top() > -kMaxReduced &&
        keep.bottom() < kMaxReduced))
    return figure;
  const TOutside outside{int(std::floor(keep.left())), int(std::floor(keep.top())), int(std::ceil(keep.right())),
                         int(std::ceil(keep.bottom()))};
  return KeepNear(figure, outside, FNear) ? FNear : figure;
}

void TEmfPlayback::StrokeGaps(const QPainterPath& path) {
  QPen back(Color(FDc.BkColor));
  back.setWidth(0);
  back.setCapStyle(Qt::FlatCap);
  FPainter->strokePath(path, back);
}

void TEmfPlayback::DrawShape(const QPainterPath& devicePath, bool fill, bool stroke) {
  fill = fill && FPaint.PrepareBrush();
  stroke = stroke && PreparePen();
  if (!fill && !stroke) return;
  QPainterPath path = devicePath;
  path.setFillRule(FDc.PolyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  if (fill) FPainter->fillPath(path, FPaint.Brush());
  if (stroke) {
    if (FPaint.PenGaps()) StrokeGaps(path);
    TPixelCentred centred(*FPainter, FPaint.PenWide() && OddWidth(FPaint.PenWidth()));
    FPainter->strokePath(path, FPaint.Pen());
  }
}

void TEmfPlayback::DrawPolygon(const QPolygon& polygon, bool fill, bool stroke) {
  fill = fill && FPaint.PrepareBrush();
  stroke = stroke && PreparePen();
  if (!fill && !stroke) return;
  const QPolygon& near = NearArea(polygon, stroke);
  if (stroke && (FPaint.PenGaps() || FPaint.PenWide())) {
    QPainterPath path;
    path.addPolygon(near);
    path.closeSubpath();
    DrawShape(path, fill, stroke);
    return;
  }
  FPaint.UsePen(stroke);
  FPaint.UseBrush(fill);
  FPainter->drawPolygon(near, FDc.PolyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TEmfPlayback::DrawPolyline(const QPolygon& polyline) {
  if (!PreparePen()) return;
  if (FPaint.PenGaps()) {
    QPainterPath path;
    path.addPolygon(polyline);
    StrokeGaps(path);
  }
  const QPolygon& near = NearArea(polyline, true);
  FPaint.UsePen(true);
  TPixelCentred centred(*FPainter, FPaint.PenWide() && OddWidth(FPaint.PenWidth()));
  FPainter->drawPolyline(near);
}

}  // namespace orvix::emf
