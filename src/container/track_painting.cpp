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

QPoint Q(const TPoint& p) { return {p.X, p.Y}; }

// The rectangle spanned by two corners, as the platform's rectangle
// drawing covers it (the right and bottom edges excluded).
QRect Span(const QPoint& a, const QPoint& b) {
  const QRect r = QRect(a, b).normalized();
  // QRect counts both corners: from x 10 to x 20 it is 11 wide, which becomes 10 here. Two equal
  // corners would leave 0, so at least one pixel is kept.
  return QRect(r.left(), r.top(), std::max(1, r.width() - 1), std::max(1, r.height() - 1));
}

void SetPen(QPainter& p, Qt::PenStyle style, int width = 1) {
  QPen pen(Qt::black);
  pen.setWidth(width);
  // A cosmetic pen keeps its width in pixels whatever the painter's scale.
  pen.setCosmetic(true);
  if (style == Qt::DotLine) {
    // Three pen widths drawn, three left out. This call also switches the pen to a custom dash
    // style, so setting the style afterwards would lose the pattern.
    pen.setDashPattern({3, 3});
  } else {
    pen.setStyle(style);
  }
  p.setPen(pen);
}

void DrawMarker(QPainter& p, TMultipointTracker m, QPoint at) {
  const int x = at.x(), y = at.y();
  // B is one more than A, which puts the point in the middle: box(2, 3) runs from x - 2 to x + 2,
  // five pixels.
  auto box = [&](int a, int b) { return QRect(QPoint(x - a, y - a), QPoint(x + b - 1, y + b - 1)); };
  auto triangle = [&](int a, int b) {
    const QPoint pts[3] = {{x, y - a}, {x - a, y + b}, {x + a, y + b}};
    p.drawPolygon(pts, 3);
  };
  switch (m) {
    case TMultipointTracker::mtNone: break;
    case TMultipointTracker::mtCircle1: p.drawEllipse(box(2, 3)); break;
    case TMultipointTracker::mtCircle2: p.drawEllipse(box(3, 4)); break;
    case TMultipointTracker::mtCircle3: p.drawEllipse(box(4, 5)); break;
    case TMultipointTracker::mtSquare1: p.drawRect(box(2, 3)); break;
    case TMultipointTracker::mtSquare2: p.drawRect(box(3, 4)); break;
    case TMultipointTracker::mtSquare3: p.drawRect(box(4, 5)); break;
    case TMultipointTracker::mtTriangle1: triangle(3, 2); break;
    case TMultipointTracker::mtTriangle2: triangle(4, 3); break;
    case TMultipointTracker::mtTriangle3: triangle(5, 4); break;
  }
}

void DrawGrid(QPainter& p, QPoint a, QPoint c, int columns, int rows) {
  // Columns counts the inner lines, not the cells: 3 lines over a width of 100 stand at 25, 50 and
  // 75. With no width they would all fall on one place and invert it again and again, so none is
  // drawn.
  for (int i = 1; i <= columns && a.x() != c.x(); ++i) {
    // The difference keeps its sign, so the lines also fall inside when the second corner lies to
    // the left.
    const int x = a.x() + static_cast<int>(RoundHalfEven(double(c.x() - a.x()) * i / (columns + 1)));
    p.drawLine(x, a.y(), x, c.y());
  }
  for (int i = 1; i <= rows && a.y() != c.y(); ++i) {
    const int y = a.y() + static_cast<int>(RoundHalfEven(double(c.y() - a.y()) * i / (rows + 1)));
    p.drawLine(a.x(), y, c.x(), y);
  }
}

// One figure with the marker and the scale of its container.
void DrawTrack(QImage& target, const TTrackState& track, TMultipointTracker marker, double viewScale) {
  const TTrackKind kind = track.Kind;
  const int n = track.Count();
  const bool hasCurrent = !IsEmptyFlatPoint(track.Current);
  const bool drawnWithoutPoints =
      kind == TTrackKind::tkPoint || kind == TTrackKind::tkPoints || kind == TTrackKind::tkFixedRect;
  // The other kinds are drawn from their first point and have nothing to show before it is
  // entered.
  if (n == 0 && !drawnWithoutPoints) return;
  std::vector<QPoint> pts;
  pts.reserve(n + 1);
  for (int i = 0; i < n; ++i) pts.push_back(Q(track.GetScreenPoint(i)));
  // The null point stands in when there is no current position; it is not used then, as the
  // drawing below returns first.
  const QPoint c = hasCurrent ? Q(track.CurrentScreenPoint()) : QPoint();

  QPainter p(&target);
  // The result depends on the target's pixels alone, so black merely selects what to invert. A
  // pixel inverted twice shows the content again.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setBrush(Qt::NoBrush);
  // A polygon with one point is still a line to the mouse; without a pen that line would not
  // appear.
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
  // Entered points need no current position, so they are drawn before the test for it.
  if (kind == TTrackKind::tkPoints) {
    for (const QPoint& at : pts) DrawMarker(p, marker, at);
    return;
  }
  if (!hasCurrent) return;
  // A point and a fixed rectangle may have no entered points; the current position then serves as
  // the anchor.
  const QPoint a = pts.empty() ? c : pts.front();
  switch (kind) {
    case TTrackKind::tkPoint:
      p.drawEllipse(QRect(QPoint(c.x() - 2, c.y() - 2), QPoint(c.x() + 2, c.y() + 2)));
      break;
    case TTrackKind::tkGridRect:
      p.drawRect(Span(a, c));
      DrawGrid(p, a, c, track.GridColumns, track.GridRows);
      break;
    case TTrackKind::tkFilledRect: p.drawRect(Span(a, c)); break;
    case TTrackKind::tkFrame:
      p.drawRect(Span(a, c));
      // The thick outline goes over the dotted one: where they overlap, the second inversion
      // restores the content and the dashes show inside the thick line.
      SetPen(p, Qt::SolidLine, 3);
      p.drawRect(Span(a, c));
      break;
    case TTrackKind::tkFixedRect: {
      // A size of 50 at scale 2 is 100 pixels, with the left edge 50 to the left of the mouse. A
      // size that rounds to 0 is still drawn one pixel wide.
      const int w = static_cast<int>(RoundHalfEven(track.FixedSize.X * viewScale));
      const int h = static_cast<int>(RoundHalfEven(track.FixedSize.Y * viewScale));
      p.drawRect(QRect(c.x() - w / 2, c.y() - h / 2, std::max(1, w), std::max(1, h)));
      break;
    }
    case TTrackKind::tkCircle:
    case TTrackKind::tkFilledCircle: {
      // The first point is the centre and the mouse lies on the rim: 30 across and 40 down give a
      // radius of 50.
      const int r = static_cast<int>(RoundHalfEven(std::hypot(c.x() - a.x(), c.y() - a.y())));
      p.drawEllipse(a, r, r);
      break;
    }
    case TTrackKind::tkEllipse:
    // Unlike the circle, the ellipse has its first point at a corner of the enclosing rectangle.
    case TTrackKind::tkFilledEllipse: p.drawEllipse(Span(a, c)); break;
    case TTrackKind::tkLine: p.drawLine(a, c); break;
    case TTrackKind::tkPolyline:
    case TTrackKind::tkClosedPolyline: {
      pts.push_back(c);
      // With a single entered point the closing line would only run back over the first one.
      if (kind == TTrackKind::tkClosedPolyline && n >= 2) pts.push_back(pts.front());
      p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
      break;
    }
    case TTrackKind::tkPolygon:
      if (n == 1) {
        p.drawLine(a, c);
      } else {
        pts.push_back(c);
        // Two entered points and the mouse make a triangle. Qt closes the outline itself and fills
        // by the odd-even rule, so a figure that crosses itself can show holes.
        p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
      }
      break;
    case TTrackKind::tkPoints: break;
  }
}

}  // namespace

void TTracker::Draw(QImage& overlay, double viewScale) const {
  // The tracks invert one after another on the same overlay, so where two of them overlap the
  // content shows through again.
  for (auto it = ExtraTracks.rbegin(); it != ExtraTracks.rend(); ++it)
    DrawTrack(overlay, **it, MultipointTracker, viewScale);
  if (FActive) DrawTrack(overlay, *FState, MultipointTracker, viewScale);
}

}  // namespace orvix
