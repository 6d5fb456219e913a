// The rubber band: the figure entered so far and the line to the mouse,
// drawn with an inverting pen on the per-paint overlay copy of the content,
// so that it shows on any background and nothing has to be erased.
#include <cmath>
#include <vector>

#include <QPainter>

#include "container/tracker.h"
#include "container/viewport.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

QPoint Q(const TPoint& P) { return {P.X, P.Y}; }

// The rectangle spanned by two corners, as the platform's rectangle
// drawing covers it (the right and bottom edges excluded).
QRect Span(const QPoint& A, const QPoint& B) {
  const QRect r = QRect(A, B).normalized();
  return QRect(r.left(), r.top(), std::max(1, r.width() - 1), std::max(1, r.height() - 1));
}

void SetPen(QPainter& P, Qt::PenStyle Style, int Width = 1) {
  QPen pen(Qt::black);
  pen.setWidth(Width);
  pen.setCosmetic(true);
  if (Style == Qt::DotLine) {
    pen.setDashPattern({3, 3});
  } else {
    pen.setStyle(Style);
  }
  P.setPen(pen);
}

void DrawMarker(QPainter& P, TMultipointTracker M, QPoint At) {
  const int x = At.x(), y = At.y();
  auto box = [&](int a, int b) { return QRect(QPoint(x - a, y - a), QPoint(x + b - 1, y + b - 1)); };
  auto triangle = [&](int a, int b) {
    const QPoint pts[3] = {{x, y - a}, {x - a, y + b}, {x + a, y + b}};
    P.drawPolygon(pts, 3);
  };
  switch (M) {
    case TMultipointTracker::mtNone: break;
    case TMultipointTracker::mtCircle1: P.drawEllipse(box(2, 3)); break;
    case TMultipointTracker::mtCircle2: P.drawEllipse(box(3, 4)); break;
    case TMultipointTracker::mtCircle3: P.drawEllipse(box(4, 5)); break;
    case TMultipointTracker::mtSquare1: P.drawRect(box(2, 3)); break;
    case TMultipointTracker::mtSquare2: P.drawRect(box(3, 4)); break;
    case TMultipointTracker::mtSquare3: P.drawRect(box(4, 5)); break;
    case TMultipointTracker::mtTriangle1: triangle(3, 2); break;
    case TMultipointTracker::mtTriangle2: triangle(4, 3); break;
    case TMultipointTracker::mtTriangle3: triangle(5, 4); break;
  }
}

void DrawGrid(QPainter& P, QPoint A, QPoint C, int Columns, int Rows) {
  for (int i = 1; i <= Columns && A.x() != C.x(); ++i) {
    const int x = A.x() + static_cast<int>(RoundHalfEven(double(C.x() - A.x()) * i / (Columns + 1)));
    P.drawLine(x, A.y(), x, C.y());
  }
  for (int i = 1; i <= Rows && A.y() != C.y(); ++i) {
    const int y = A.y() + static_cast<int>(RoundHalfEven(double(C.y() - A.y()) * i / (Rows + 1)));
    P.drawLine(A.x(), y, C.x(), y);
  }
}

// One figure with the marker and the scale of its container.
void DrawTrack(QImage& Target, const TTrackState& Track, TMultipointTracker Marker, double ViewScale) {
  const TTrackKind kind = Track.Kind;
  const int n = Track.Count();
  const bool hasCurrent = !IsEmptyFlatPoint(Track.Current);
  const bool drawnWithoutPoints =
      kind == TTrackKind::tkPoint || kind == TTrackKind::tkPoints || kind == TTrackKind::tkFixedRect;
  if (n == 0 && !drawnWithoutPoints) return;
  std::vector<QPoint> pts;
  pts.reserve(n + 1);
  for (int i = 0; i < n; ++i) pts.push_back(Q(Track.GetScreenPoint(i)));
  const QPoint c = hasCurrent ? Q(Track.CurrentScreenPoint()) : QPoint();

  QPainter p(&Target);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setBrush(Qt::NoBrush);
  const bool filled = IsFilledKind(kind) && !(kind == TTrackKind::tkPolygon && n == 1);
  if (filled) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
  } else if (kind == TTrackKind::tkPoint || kind == TTrackKind::tkPoints ||
             kind == TTrackKind::tkPolyline || kind == TTrackKind::tkClosedPolyline ||
             kind == TTrackKind::tkPolygon) {
    SetPen(p, Qt::SolidLine);
  } else {
    SetPen(p, Qt::DotLine);
  }
  if (kind == TTrackKind::tkPoints) {
    for (const QPoint& at : pts) DrawMarker(p, Marker, at);
    return;
  }
  if (!hasCurrent) return;
  const QPoint a = pts.empty() ? c : pts.front();
  switch (kind) {
    case TTrackKind::tkPoint:
      p.drawEllipse(QRect(QPoint(c.x() - 2, c.y() - 2), QPoint(c.x() + 2, c.y() + 2)));
      break;
    case TTrackKind::tkGridRect:
      p.drawRect(Span(a, c));
      DrawGrid(p, a, c, Track.GridColumns, Track.GridRows);
      break;
    case TTrackKind::tkFilledRect: p.drawRect(Span(a, c)); break;
    case TTrackKind::tkFrame:
      p.drawRect(Span(a, c));
      SetPen(p, Qt::SolidLine, 3);
      p.drawRect(Span(a, c));
      break;
    case TTrackKind::tkFixedRect: {
      const int w = static_cast<int>(RoundHalfEven(Track.FixedSize.X * ViewScale));
      const int h = static_cast<int>(RoundHalfEven(Track.FixedSize.Y * ViewScale));
      p.drawRect(QRect(c.x() - w / 2, c.y() - h / 2, std::max(1, w), std::max(1, h)));
      break;
    }
    case TTrackKind::tkCircle:
    case TTrackKind::tkFilledCircle: {
      const int r = static_cast<int>(RoundHalfEven(std::hypot(c.x() - a.x(), c.y() - a.y())));
      p.drawEllipse(a, r, r);
      break;
    }
    case TTrackKind::tkEllipse:
    case TTrackKind::tkFilledEllipse: p.drawEllipse(Span(a, c)); break;
    case TTrackKind::tkLine: p.drawLine(a, c); break;
    case TTrackKind::tkPolyline:
    case TTrackKind::tkClosedPolyline: {
      pts.push_back(c);
      if (kind == TTrackKind::tkClosedPolyline && n >= 2) pts.push_back(pts.front());
      p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
      break;
    }
    case TTrackKind::tkPolygon:
      if (n == 1) {
        p.drawLine(a, c);
      } else {
        pts.push_back(c);
        p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
      }
      break;
    case TTrackKind::tkPoints: break;
  }
}

}  // namespace

void TTracker::Draw(QImage& Overlay, double ViewScale) const {
  for (auto it = ExtraTracks.rbegin(); it != ExtraTracks.rend(); ++it)
    DrawTrack(Overlay, **it, MultipointTracker, ViewScale);
  if (FActive) DrawTrack(Overlay, *FState, MultipointTracker, ViewScale);
}

}  // namespace orvix
