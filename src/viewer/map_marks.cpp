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

const QColor MarkColor(255, 0, 160);
constexpr int PointRadius = 12;
constexpr int ScaleBarMargin = 12;

QPointF ToScreen(const TMapViewer& Viewer, const TFlatPoint& P) {
  const TPoint s = Viewer.FlatToScreen(P);
  return QPointF(s.X, s.Y);
}

}  // namespace

TMapMarks::TMapMarks(TMapViewer& Viewer) : QObject(&Viewer), FViewer(Viewer) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(ShowMs);
  connect(&FTimer, &QTimer::timeout, this, &TMapMarks::ClearMarks);
  FViewer.OnAfterPaint = [this](TCustomContainer&, QPainter& Canvas) { Paint(Canvas); };
}

TMapMarks::~TMapMarks() { FViewer.OnAfterPaint = nullptr; }

void TMapMarks::HighlightObject(const TShapeRecord* Shape) {
  FShape = Shape;
  FPoint.reset();
  Restart();
}

void TMapMarks::MarkPoint(const TFlatPoint& P) {
  FShape = nullptr;
  FPoint = P;
  Restart();
}

void TMapMarks::ClearMarks() {
  FShape = nullptr;
  FPoint.reset();
  FViewer.viewport()->update();
}

void TMapMarks::SetScaleBarVisible(bool Value) {
  FScaleBar = Value;
  FViewer.viewport()->update();
}

void TMapMarks::Restart() {
  FTimer.start();
  FViewer.viewport()->update();
}

void TMapMarks::Paint(QPainter& Canvas) const {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing);
  if (FShape) PaintShape(Canvas);
  if (FPoint) PaintPoint(Canvas);
  if (FScaleBar) PaintScaleBar(Canvas);
  Canvas.restore();
}

void TMapMarks::PaintShape(QPainter& Canvas) const {
  QPainterPath path;
  if (const TPointShape* p = AsPointShape(FShape)) {
    path.addEllipse(ToScreen(FViewer, {p->X, p->Y}), PointRadius, PointRadius);
  } else if (const TPolyShape* poly = AsPolyShape(FShape)) {
    const bool closed = IsPolygonKind(FShape->Kind());
    int first = 0;
    for (int part = 0; part < poly->NumParts && first < poly->NumPoints; ++part) {
      const int count = std::min(poly->Parts[part], poly->NumPoints - first);
      for (int i = 0; i < count; ++i) {
        const QPointF s = ToScreen(FViewer, poly->Points[first + i]);
        if (i == 0) path.moveTo(s); else path.lineTo(s);
      }
      if (closed) path.closeSubpath();
      first += std::max(count, 0);
    }
  } else if (const TPointSetShape* set = AsPointSetShape(FShape)) {
    for (int i = 0; i < set->NumPoints; ++i)
      path.addEllipse(ToScreen(FViewer, set->Points[i]), PointRadius, PointRadius);
  }
  Canvas.setPen(QPen(QColor(255, 255, 255, 220), 6));
  Canvas.drawPath(path);
  Canvas.setPen(QPen(MarkColor, 3));
  Canvas.drawPath(path);
}

void TMapMarks::PaintPoint(QPainter& Canvas) const {
  const QPointF c = ToScreen(FViewer, *FPoint);
  Canvas.setPen(QPen(QColor(255, 255, 255, 220), 5));
  Canvas.drawEllipse(c, PointRadius, PointRadius);
  Canvas.setPen(QPen(MarkColor, 2));
  Canvas.drawEllipse(c, PointRadius, PointRadius);
  Canvas.drawLine(c - QPointF(2 * PointRadius, 0), c - QPointF(PointRadius / 2.0, 0));
  Canvas.drawLine(c + QPointF(PointRadius / 2.0, 0), c + QPointF(2 * PointRadius, 0));
  Canvas.drawLine(c - QPointF(0, 2 * PointRadius), c - QPointF(0, PointRadius / 2.0));
  Canvas.drawLine(c + QPointF(0, PointRadius / 2.0), c + QPointF(0, 2 * PointRadius));
}

void TMapMarks::PaintScaleBar(QPainter& Canvas) const {
  const TMapViewerData* document = FViewer.Document();
  if (!document) return;
  const std::optional<TScaleBar> bar = ChooseScaleBar(FViewer.ViewScale(), document->CoordinateUnits,
                                                      document->DisplayUnits, ScaleBarMaxPixels,
                                                      FViewer.GroundAtViewCenter());
  if (!bar) return;
  const QString label = ScaleBarLabel(*bar);
  const QFontMetrics metrics(Canvas.font());
  const int x = ScaleBarMargin, y = FViewer.ClientHeight() - ScaleBarMargin;
  const QRect box(x - 4, y - metrics.height() - 10, std::max(bar->Pixels, metrics.horizontalAdvance(label)) + 8,
                  metrics.height() + 14);
  Canvas.fillRect(box, QColor(255, 255, 255, 190));
  Canvas.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
  Canvas.drawLine(x, y, x + bar->Pixels, y);
  Canvas.drawLine(x, y - 5, x, y);
  Canvas.drawLine(x + bar->Pixels, y - 5, x + bar->Pixels, y);
  Canvas.drawText(QPoint(x, y - 8), label);
}

}  // namespace orvix
