// Lines, poly-records, GDI's box shapes and arcs. Inside BEGINPATH/ENDPATH
// they add to the path instead of drawing. The records' table moves the
// current position after the -TO records (emf_record_effects.h); arcs and
// POLYDRAW, which end where their drawing ends, move it here.

#include "emf/player/emf_playback.h"

#include <cmath>
#include <numbers>

namespace orvix::emf {

namespace {

// Copies the points into a path of its own, so the result outlives the buffer they came from.
// Closing matters even when the last point equals the first: it gives the stroke a join there
// instead of two caps.
QPainterPath PolygonPath(const QPolygon& polygon, bool closed) {
  QPainterPath path;
  path.addPolygon(polygon);
  if (closed) path.closeSubpath();
  return path;
}

// Angle on the ellipse (parametric, degrees, counter-clockwise on screen)
// of the radial through `p`, as GDI's arc functions choose their end points.
double EllipseAngle(const QRectF& box, const QPointF& p) {
  // Dividing by the radii turns the ellipse into a unit circle, and the minus sign turns y
  // upwards. In a box 200 wide and 100 high centred on the origin, the point (100, -50) gives
  // atan2(1, 1), which is 45 degrees, though the line to it rises by only about 27.
  const double rx = box.width() / 2, ry = box.height() / 2;
  const QPointF c = box.center();
  // A flat box has no angles. Both ends then come out as 0, which ArcShape turns into a full
  // sweep.
  if (rx == 0 || ry == 0) return 0;
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

}  // namespace

QRectF TEmfPlayback::CurveBox(const QRect& box) {
  // Without an outline the fill reaches the box's last pixels; with one, the
  // outline runs through them.
  const int inset = FPath.Recording() || PreparePen() ? 1 : 0;
  // With an outline, a box from 0 with width 10 gives a curve from 0 to 9; without one, from 0 to
  // 10.
  return QRectF(box.left(), box.top(), box.width() - inset, box.height() - inset);
}

// The position is held in logical units, so it goes through the transform in force now. Unlike
// ToDevice, this does not round to whole pixels.
QPointF TEmfPlayback::Start() const { return FToDevice.map(FDc.Position); }

void TEmfPlayback::Polygon(const TEmfPointSpan& s) {
  if (s.Count < 2) return;
  // The result may be FBuffer, which the next call of Mapped overwrites, so it must be used or
  // copied before then.
  const QPolygon& polygon = Mapped(FList.Points.data() + s.First, s.Count);
  // Across the calls in these shapes, the second argument of Add is true for figures that go on
  // from the current position, and the third for closed ones.
  if (FPath.Recording()) return FPath.Add(PolygonPath(polygon, true), false, true);
  DrawPolygon(polygon, true, true);
}

void TEmfPlayback::Polyline(const TEmfPointSpan& s) {
  // A lone point draws nothing, but an open path still receives it.
  if (s.Count < 2 && !FPath.Recording()) return;
  const QPolygon& line = Mapped(FList.Points.data() + s.First, s.Count);
  if (FPath.Recording()) return FPath.Add(PolygonPath(line, false), false);
  DrawPolyline(line);
}

void TEmfPlayback::PolylineTo(const TEmfPointSpan& s) {
  if (s.Count == 0) return;
  const TEmfPoint* points = FList.Points.data() + s.First;
  QPolygon line;
  line.reserve(qsizetype(s.Count) + 1);
  line.append(ToDevice(FDc.Position.x(), FDc.Position.y()));
  line += Mapped(points, s.Count);
  if (FPath.Recording()) return FPath.Add(PolygonPath(line, false), true);
  DrawPolyline(line);
}

void TEmfPlayback::PolyBezier(const TEmfPointSpan& s) { Bezier(s, false); }
void TEmfPlayback::PolyBezierTo(const TEmfPointSpan& s) { Bezier(s, true); }

// The first curve starts at the current position or at the first point, and each further curve
// takes three points. Points are mapped singly, not by Mapped, which drops repeated ones and would
// shift the groups of three.
void TEmfPlayback::Bezier(const TEmfPointSpan& s, bool fromPosition) {
  const TEmfPoint* points = FList.Points.data() + s.First;
  const std::size_t count = s.Count;
  QPainterPath path;
  std::size_t i = 0;
  if (fromPosition) {
    path.moveTo(ToDevice(FDc.Position.x(), FDc.Position.y()));
  } else {
    if (count == 0) return;
    path.moveTo(ToDevice(points[0]));
    i = 1;
  }
  // Points left over at the end are ignored: of 8 points without the position, 0 is the start, 1
  // to 3 and 4 to 6 make curves, and 7 is dropped.
  for (; i + 3 <= count; i += 3) path.cubicTo(ToDevice(points[i]), ToDevice(points[i + 1]), ToDevice(points[i + 2]));
  if (FPath.Recording()) return FPath.Add(path, fromPosition);
  DrawShape(path, false, true);
}

void TEmfPlayback::PolyPolygon(const TEmfPolyPolyArgs& p) { PolyPoly(p, true); }
void TEmfPlayback::PolyPolyline(const TEmfPolyPolyArgs& p) { PolyPoly(p, false); }

// Open parts have no fill in common and are drawn one by one. Several polygons go into one path,
// because the fill mode has to see them together for one part to cut a hole in another.
void TEmfPlayback::PolyPoly(const TEmfPolyPolyArgs& p, bool closed) {
  const TEmfPoint* points = FList.Points.data() + p.FirstPoint;
  const std::uint32_t* sizes = FList.PartSizes.data() + p.FirstSize;
  if (!FPath.Recording() && !closed) {
    for (std::uint32_t i = 0; i < p.Parts; ++i) {
      if (sizes[i] >= 2) DrawPolyline(Mapped(points, sizes[i]));
      // Moves on past parts too short to draw as well, or the later parts would read the wrong
      // points.
      points += sizes[i];
    }
    return;
  }
  if (!FPath.Recording() && p.Parts == 1 && sizes[0] >= 2) return DrawPolygon(Mapped(points, sizes[0]), true, true);
  QPainterPath path;
  // The pen has to be ready before the loop, as NearArea reads its width and style to tell how far
  // a stroke reaches.
  const bool stroke = !FPath.Recording() && PreparePen();
  for (std::uint32_t i = 0; i < p.Parts; ++i) {
    if (sizes[i] >= 2) {
      const QPolygon& part = Mapped(points, sizes[i]);
      // A recorded part is kept whole: NearArea shortens for the present pen and area, while the
      // path may later be stroked with another pen or become a clip.
      path.addPolygon(FPath.Recording() ? part : NearArea(part, stroke));
      if (closed) path.closeSubpath();
    }
    points += sizes[i];
  }
  if (FPath.Recording()) return FPath.Add(path, false, closed);
  DrawShape(path, true, true);
}

void TEmfPlayback::PolyDraw(const TEmfPolyDrawArgs& d) {
  const TEmfPoint* points = FList.Points.data() + d.FirstPoint;
  const std::uint8_t* types = FList.PointTypes.data() + d.FirstType;
  QPainterPath path;
  path.moveTo(Start());
  for (std::uint32_t i = 0; i < d.Count; ++i) {
    // The close flag can accompany a line or curve type, so it is masked off here and tested after
    // the segment is added.
    const std::uint8_t kind = types[i] & ~gdi::PtCloseFigure;
    if (kind == gdi::PtMoveTo) {
      path.moveTo(ToDevice(points[i]));
    } else if (kind == gdi::PtLineTo) {
      path.lineTo(ToDevice(points[i]));
    } else if (kind == gdi::PtBezierTo && i + 2 < d.Count) {
      path.cubicTo(ToDevice(points[i]), ToDevice(points[i + 1]), ToDevice(points[i + 2]));
      // Leaves the index on the curve's end point, whose type carries the close flag and whose
      // place becomes the current position.
      i += 2;
    } else {
      break;  // a malformed type ends the figure list, as GDI rejects it
    }
    if (types[i] & gdi::PtCloseFigure) path.closeSubpath();
    FDc.Position = QPointF(points[i].X, points[i].Y);
  }
  if (FPath.Recording()) return FPath.Add(path, true);
  DrawShape(path, false, true);
}

void TEmfPlayback::LineTo(const TEmfPointArgs& a) {
  const QPoint from = ToDevice(FDc.Position.x(), FDc.Position.y()), to = ToDevice(a.Point);
  if (FPath.Recording()) return FPath.LineTo(from, to);
  QPolygon line(2);
  line[0] = from;
  line[1] = to;
  DrawPolyline(line);
}

void TEmfPlayback::Rectangle(const TEmfRectArgs& a) { BoxShape(rec::Rectangle, a.Box, {}); }
void TEmfPlayback::Ellipse(const TEmfRectArgs& a) { BoxShape(rec::Ellipse, a.Box, {}); }
void TEmfPlayback::RoundRect(const TEmfRoundRectArgs& a) { BoxShape(rec::RoundRect, a.Box, a.Corner); }

void TEmfPlayback::BoxShape(std::uint32_t type, const TEmfRect& logical, const TEmfSize& corner) {
  QPainterPath path;
  if (AxisAligned()) {
    QRect box = DeviceBox(logical);
    // An inside-frame pen keeps the whole outline within the box.
    if ((FDc.Pen->Style & gdi::PsStyleMask) == gdi::PsInsideFrame && PreparePen() && FPaint.PenWide()) {
      // A pen 5 wide gives an inset of 2, so a box 100 wide shrinks to 96. A small box may vanish,
      // which the next test catches.
      const int inset = int(FPaint.PenWidth()) / 2;
      box.adjust(inset, inset, -inset, -inset);
    }
    if (box.width() <= 0 || box.height() <= 0) return;
    if (type == rec::Rectangle) {
      if (FPath.Recording()) {
        path.addRect(QRectF(box).adjusted(0, 0, -1, -1));
        return FPath.Add(path, false, true);
      }
      QPolygon corners(4);
      corners[0] = box.topLeft(), corners[1] = QPoint(box.right() + 1, box.top());
      corners[2] = QPoint(box.right() + 1, box.bottom() + 1), corners[3] = QPoint(box.left(), box.bottom() + 1);
      return DrawPolygon(corners, true, true);
    }
    if (type == rec::Ellipse && !FPath.Recording() && SmallEllipse(box)) return;
    const QRectF r = CurveBox(box);
    if (type == rec::Ellipse) {
      path.addEllipse(r);
    } else {
      // The corner is the full size of its ellipse, hence the halving. A corner of 20 at scale 2
      // gives a radius of 20, cut to 15 if the box is 30 wide.
      const double rx = std::min(std::abs(corner.Cx * FToDevice.m11()) / 2, r.width() / 2);
      const double ry = std::min(std::abs(corner.Cy * FToDevice.m22()) / 2, r.height() / 2);
      path.addRoundedRect(r, rx, ry);
    }
  } else {
    const QRectF r = QRectF(QPointF(logical.Left, logical.Top), QPointF(logical.Right, logical.Bottom)).normalized();
    if (type == rec::Rectangle) path.addRect(r);
    else if (type == rec::Ellipse) path.addEllipse(r);
    else path.addRoundedRect(r, std::abs(corner.Cx) / 2.0, std::abs(corner.Cy) / 2.0);
    // Built in logical units and mapped whole, so that rotation and shear bend the outline too.
    path = FToDevice.map(path);
  }
  if (FPath.Recording()) return FPath.Add(path, false, true);
  DrawShape(path, true, true);
}

// Works in painter pixels if the mapping is axis-aligned, otherwise in logical units with the path
// mapped at the end. Box, end points and current position must all be in the same one of the two.
void TEmfPlayback::ArcShape(std::uint32_t type, const TEmfArcArgs& a) {
  QRectF box;
  QPointF start(a.Start.X, a.Start.Y), end(a.End.X, a.End.Y);
  bool flip = false;
  if (AxisAligned()) {
    box = CurveBox(DeviceBox(a.Box));
    start = FToDevice.map(start);
    end = FToDevice.map(end);
  } else {
    box = QRectF(QPointF(a.Box.Left, a.Box.Top), QPointF(a.Box.Right, a.Box.Bottom)).normalized();
    // A mirroring map reverses the direction of an arc built before it, so the direction is
    // reversed beforehand.
    flip = FToDevice.determinant() < 0;
  }
  const double from = EllipseAngle(box, start), to = EllipseAngle(box, end);
  const bool counterClockwise = (FDc.ArcDirection != gdi::Clockwise) != flip;
  // From 350 to 10 degrees counter-clockwise gives -340, then 20; clockwise it gives 340, negated
  // below because Qt counts clockwise sweeps as negative. Equal ends give 360, the whole ellipse.
  double sweep = counterClockwise ? to - from : from - to;
  while (sweep <= 0) sweep += 360;
  while (sweep > 360) sweep -= 360;
  if (!counterClockwise) sweep = -sweep;
  QPainterPath path;
  if (type == rec::Pie) {
    path.moveTo(box.center());
    path.arcTo(box, from, sweep);
    path.closeSubpath();
  } else {
    path.arcMoveTo(box, from);
    if (type == rec::ArcTo) {
      QPainterPath line;
      line.moveTo(AxisAligned() ? Start() : FDc.Position);
      line.lineTo(path.currentPosition());
      // The first path served only to find where the arc starts; the line from the current
      // position to that point replaces it.
      path = line;
    }
    path.arcTo(box, from, sweep);
    if (type == rec::Chord) path.closeSubpath();
  }
  if (type == rec::ArcTo) {
    QPointF last = path.currentPosition();
    // Back to logical units, in which the position is kept.
    FDc.Position = AxisAligned() ? FToDevice.inverted().map(last) : last;
  }
  if (!AxisAligned()) path = FToDevice.map(path);
  if (FPath.Recording()) return FPath.Add(path, type == rec::ArcTo, type == rec::Chord || type == rec::Pie);
  const bool filled = type == rec::Chord || type == rec::Pie;
  DrawShape(path, filled, true);
}

void TEmfPlayback::AngleArc(const TEmfAngleArcArgs& a) {
  const double cx = a.Centre.X, cy = a.Centre.Y, r = a.Radius;
  const double startAngle = a.Start, sweepAngle = a.Sweep;
  if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return;
  QPainterPath path;
  path.moveTo(FDc.Position);
  const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
  path.arcTo(box, startAngle, std::clamp(sweepAngle, -3600.0, 3600.0));
  // Read before the path is mapped, as the position is logical.
  FDc.Position = path.currentPosition();
  path = FToDevice.map(path);
  if (FPath.Recording()) return FPath.Add(path, true);
  DrawShape(path, false, true);
}

// Does not consult the path: the pixel is painted at once even while one is being recorded.
// Filling a rectangle leaves the painter's pen and brush as they are.
void TEmfPlayback::SetPixel(const TEmfPixelArgs& a) {
  FPaint.ApplyRop();
  FPainter->fillRect(QRect(ToDevice(a.Point), QSize(1, 1)), Color(a.Color));
}

}  // namespace orvix::emf
