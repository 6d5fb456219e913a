// The few drawing primitives every shape goes through, with the pen and
// brush of the cache.

#include "emf/player/emf_playback.h"

#include <cmath>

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

}  // namespace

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
  if (stroke && (FPaint.PenGaps() || FPaint.PenWide())) {
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    DrawShape(path, fill, stroke);
    return;
  }
  FPaint.UsePen(stroke);
  FPaint.UseBrush(fill);
  FPainter->drawPolygon(polygon, FDc.PolyFillMode == gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TEmfPlayback::DrawPolyline(const QPolygon& polyline) {
  if (!PreparePen()) return;
  if (FPaint.PenGaps()) {
    QPainterPath path;
    path.addPolygon(polyline);
    StrokeGaps(path);
  }
  FPaint.UsePen(true);
  TPixelCentred centred(*FPainter, FPaint.PenWide() && OddWidth(FPaint.PenWidth()));
  FPainter->drawPolyline(polyline);
}

}  // namespace orvix::emf
