/*
 * Draws temporary marks and a scale bar over the map, from the viewer's after-paint callback. An
 * object highlight and a point mark replace each other, and setting either restarts one timer that
 * clears both. The scale bar has its own switch and is not touched by the timer. Setters only
 * change state and ask the viewport to repaint; drawing happens later in Paint, so marks follow
 * the map as the view moves.
 */
#include "viewer/map_marks.h"

#include <algorithm>

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "document/shape_record.h"
#include "geometry/units.h"
#include "viewer/map_scale.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

const QColor kMarkColor(255, 0, 160);
constexpr int kPointRadius = 12;
constexpr int kScaleBarMargin = 12;

QPointF ToScreen(const TMapViewer& viewer, const TFlatPoint& p) {
  const TPoint s = viewer.FlatToScreen(p);
  return QPointF(s.X, s.Y);
}

}  // namespace

TMapMarks::TMapMarks(TMapViewer& viewer) : QObject(&viewer), FViewer(viewer) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(kShowMs);
  connect(&FTimer, &QTimer::timeout, this, &TMapMarks::ClearMarks);
  FViewer.OnAfterPaint = [this](TCustomContainer&, QPainter& canvas) { Paint(canvas); };
}

// The callback captures this object, so it must not stay behind in the viewer.
TMapMarks::~TMapMarks() { FViewer.OnAfterPaint = nullptr; }

// Only the pointer is kept, so the shape must stay alive until the mark is cleared or replaced.
void TMapMarks::HighlightObject(const TShapeRecord* shape) {
  FShape = shape;
  FPoint.reset();
  Restart();
}

void TMapMarks::MarkPoint(const TFlatPoint& p) {
  FShape = nullptr;
  FPoint = p;
  Restart();
}

void TMapMarks::ClearMarks() {
  FShape = nullptr;
  FPoint.reset();
  FViewer.viewport()->update();
}

void TMapMarks::SetScaleBarVisible(bool value) {
  FScaleBar = value;
  FViewer.viewport()->update();
}

void TMapMarks::Restart() {
  // Starting a running timer begins its interval again, so a new mark does not inherit the shorter
  // time left to the one before.
  FTimer.start();
  FViewer.viewport()->update();
}

void TMapMarks::Paint(QPainter& canvas) const {
  // The painter belongs to the viewer; its pen and render hints are put back afterwards.
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing);
  if (FShape) PaintShape(canvas);
  if (FPoint) PaintPoint(canvas);
  if (FScaleBar) PaintScaleBar(canvas);
  canvas.restore();
}

void TMapMarks::PaintShape(QPainter& canvas) const {
  QPainterPath path;
  if (const TPointShape* p = AsPointShape(FShape)) {
    path.addEllipse(ToScreen(FViewer, {p->X, p->Y}), kPointRadius, kPointRadius);
  } else if (const TPolyShape* poly = AsPolyShape(FShape)) {
    const bool closed = IsPolygonKind(FShape->Kind());
    int first = 0;
    for (int part = 0; part < poly->NumParts && first < poly->NumPoints; ++part) {
      // Parts holds point counts, not start indexes. The count is cut to the points left: with
      // parts of 4 and 10 and 9 points in all, the second part draws 5.
      const int count = std::min(poly->Parts[part], poly->NumPoints - first);
      for (int i = 0; i < count; ++i) {
        const QPointF s = ToScreen(FViewer, poly->Points[first + i]);
        if (i == 0) path.moveTo(s); else path.lineTo(s);
      }
      if (closed) path.closeSubpath();
      // A negative count draws nothing and must not move the start backwards.
      first += std::max(count, 0);
    }
  } else if (const TPointSetShape* set = AsPointSetShape(FShape)) {
    for (int i = 0; i < set->NumPoints; ++i)
      path.addEllipse(ToScreen(FViewer, set->Points[i]), kPointRadius, kPointRadius);
  }
  // The path is drawn twice: a 6 pixel pale line under a 3 pixel coloured one leaves a rim of 1.5
  // pixels on each side, which keeps the mark visible on dark or similar colours.
  canvas.setPen(QPen(QColor(255, 255, 255, 220), 6));
  canvas.drawPath(path);
  canvas.setPen(QPen(kMarkColor, 3));
  canvas.drawPath(path);
}

void TMapMarks::PaintPoint(QPainter& canvas) const {
  const QPointF c = ToScreen(FViewer, *FPoint);
  canvas.setPen(QPen(QColor(255, 255, 255, 220), 5));
  canvas.drawEllipse(c, kPointRadius, kPointRadius);
  canvas.setPen(QPen(kMarkColor, 2));
  canvas.drawEllipse(c, kPointRadius, kPointRadius);
  // The four ticks run from 6 to 24 pixels off the centre, crossing the ring at 12 and leaving the
  // marked spot itself clear.
  canvas.drawLine(c - QPointF(2 * kPointRadius, 0), c - QPointF(kPointRadius / 2.0, 0));
  canvas.drawLine(c + QPointF(kPointRadius / 2.0, 0), c + QPointF(2 * kPointRadius, 0));
  canvas.drawLine(c - QPointF(0, 2 * kPointRadius), c - QPointF(0, kPointRadius / 2.0));
  canvas.drawLine(c + QPointF(0, kPointRadius / 2.0), c + QPointF(0, 2 * kPointRadius));
}

void TMapMarks::PaintScaleBar(QPainter& canvas) const {
  const TMapViewerData* document = FViewer.Document();
  if (!document) return;
  const std::optional<TScaleBar> bar = ChooseScaleBar(FViewer.ViewScale(), document->CoordinateUnits,
                                                      document->DisplayUnits, kScaleBarMaxPixels,
                                                      FViewer.GroundAtViewCenter());
  if (!bar) return;
  const QString label = ScaleBarLabel(*bar);
  const QFontMetrics metrics(canvas.font());
  const int x = kScaleBarMargin, y = FViewer.ClientHeight() - kScaleBarMargin;
  // The box fits the wider of bar and label, with 4 pixels to each side. A font 15 pixels high
  // gives a box 29 high, from 25 above the bar's line to 4 below it.
  const QRect box(x - 4, y - metrics.height() - 10, std::max(bar->Pixels, metrics.horizontalAdvance(label)) + 8,
                  metrics.height() + 14);
  canvas.fillRect(box, QColor(255, 255, 255, 190));
  // Flat caps end the line at the bar's exact length; Qt's default square caps would add a pixel
  // at each end.
  canvas.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
  canvas.drawLine(x, y, x + bar->Pixels, y);
  canvas.drawLine(x, y - 5, x, y);
  canvas.drawLine(x + bar->Pixels, y - 5, x + bar->Pixels, y);
  canvas.drawText(QPoint(x, y - 8), label);
}

}  // namespace orvix
