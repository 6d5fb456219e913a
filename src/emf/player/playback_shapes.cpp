// Lines, poly-records, GDI's box shapes and arcs. Inside BEGINPATH/ENDPATH
// they add to the path instead of drawing.

#include "emf/player/emf_playback.h"

#include <cmath>
#include <numbers>

namespace orvix::emf {

namespace {

QPainterPath PolygonPath(const QPolygon& polygon, bool closed) {
  QPainterPath path;
  path.addPolygon(polygon);
  if (closed) path.closeSubpath();
  return path;
}

// Angle on the ellipse (parametric, degrees, counter-clockwise on screen)
// of the radial through `p`, as GDI's arc functions choose their end points.
double EllipseAngle(const QRectF& box, const QPointF& p) {
  const double rx = box.width() / 2, ry = box.height() / 2;
  const QPointF c = box.center();
  if (rx == 0 || ry == 0) return 0;
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

}  // namespace

QRectF TEmfPlayback::CurveBox(const QRect& box) {
  // Without an outline the fill reaches the box's last pixels; with one, the
  // outline runs through them.
  const int inset = FPath.Recording() || PreparePen() ? 1 : 0;
  return QRectF(box.left(), box.top(), box.width() - inset, box.height() - inset);
}

QPointF TEmfPlayback::Start() const { return FToDevice.map(FDc.Position); }

void TEmfPlayback::Polygon(const TEmfOp& op) {
  if (op.Count < 2) return;
  const QPolygon& polygon = Mapped(FList.Points.data() + op.Arg, op.Count);
  if (FPath.Recording()) return AddToPath(PolygonPath(polygon, true), false, true);
  DrawPolygon(polygon, true, true);
}

void TEmfPlayback::Polyline(const TEmfOp& op, bool fromPosition) {
  if (op.Count == 0) return;
  const TEmfPoint* points = FList.Points.data() + op.Arg;
  if (fromPosition) {
    QPolygon line;
    line.reserve(qsizetype(op.Count) + 1);
    line.append(ToDevice(FDc.Position.x(), FDc.Position.y()));
    line += Mapped(points, op.Count);
    FDc.Position = QPointF(points[op.Count - 1].X, points[op.Count - 1].Y);
    if (FPath.Recording()) return AddToPath(PolygonPath(line, false), true);
    DrawPolyline(line);
    return;
  }
  if (op.Count < 2 && !FPath.Recording()) return;
  const QPolygon& line = Mapped(points, op.Count);
  if (FPath.Recording()) return AddToPath(PolygonPath(line, false), false);
  DrawPolyline(line);
}

void TEmfPlayback::PolyBezier(const TEmfOp& op, bool fromPosition) {
  const TEmfPoint* points = FList.Points.data() + op.Arg;
  std::size_t count = op.Count;
  QPainterPath path;
  std::size_t i = 0;
  if (fromPosition) {
    path.moveTo(ToDevice(FDc.Position.x(), FDc.Position.y()));
  } else {
    if (count == 0) return;
    path.moveTo(ToDevice(points[0]));
    i = 1;
  }
  for (; i + 3 <= count; i += 3) path.cubicTo(ToDevice(points[i]), ToDevice(points[i + 1]), ToDevice(points[i + 2]));
  if (i > 0) FDc.Position = QPointF(points[i - 1].X, points[i - 1].Y);
  if (FPath.Recording()) return AddToPath(path, fromPosition);
  DrawShape(path, false, true);
}

void TEmfPlayback::PolyPoly(const TEmfOp& op, bool closed) {
  const std::int32_t* a = Ints(op);
  const TEmfPoint* points = FList.Points.data() + std::size_t(a[0]);
  if (!FPath.Recording() && !closed) {
    for (std::uint32_t i = 0; i < op.Count; ++i) {
      const std::uint32_t n = std::uint32_t(a[1 + i]);
      if (n >= 2) DrawPolyline(Mapped(points, n));
      points += n;
    }
    return;
  }
  if (!FPath.Recording() && op.Count == 1 && a[1] >= 2) return DrawPolygon(Mapped(points, std::uint32_t(a[1])), true, true);
  QPainterPath path;
  for (std::uint32_t i = 0; i < op.Count; ++i) {
    const std::uint32_t n = std::uint32_t(a[1 + i]);
    if (n >= 2) {
      path.addPolygon(Mapped(points, n));
      if (closed) path.closeSubpath();
    }
    points += n;
  }
  if (FPath.Recording()) return AddToPath(path, false, closed);
  DrawShape(path, true, true);
}

void TEmfPlayback::PolyDraw(const TEmfOp& op) {
  const std::int32_t* a = Ints(op);
  const TEmfPoint* points = FList.Points.data() + std::size_t(a[0]);
  const std::int32_t* types = a + 1;
  QPainterPath path;
  path.moveTo(Start());
  for (std::uint32_t i = 0; i < op.Count; ++i) {
    const std::uint8_t t = std::uint8_t(types[i]);
    const std::uint8_t kind = t & ~gdi::PtCloseFigure;
    if (kind == gdi::PtMoveTo) {
      path.moveTo(ToDevice(points[i]));
    } else if (kind == gdi::PtLineTo) {
      path.lineTo(ToDevice(points[i]));
    } else if (kind == gdi::PtBezierTo && i + 2 < op.Count) {
      path.cubicTo(ToDevice(points[i]), ToDevice(points[i + 1]), ToDevice(points[i + 2]));
      i += 2;
    } else {
      break;  // a malformed type ends the figure list, as GDI rejects it
    }
    if (std::uint8_t(types[i]) & gdi::PtCloseFigure) path.closeSubpath();
    FDc.Position = QPointF(points[i].X, points[i].Y);
  }
  if (FPath.Recording()) return AddToPath(path, true);
  DrawShape(path, false, true);
}

void TEmfPlayback::LineTo(const std::int32_t* a) {
  const QPoint from = ToDevice(FDc.Position.x(), FDc.Position.y()), to = ToDevice(a[0], a[1]);
  FDc.Position = QPointF(a[0], a[1]);
  if (FPath.Recording()) return FPath.LineTo(from, to);
  QPolygon line(2);
  line[0] = from;
  line[1] = to;
  DrawPolyline(line);
}

void TEmfPlayback::BoxShape(const TEmfOp& op) {
  const std::int32_t* a = Ints(op);
  QPainterPath path;
  if (AxisAligned()) {
    QRect box = DeviceBox(a);
    // An inside-frame pen keeps the whole outline within the box.
    if ((FDc.Pen->Style & gdi::PsStyleMask) == gdi::PsInsideFrame && PreparePen() && FPaint.PenWide()) {
      const int inset = int(FPaint.PenWidth()) / 2;
      box.adjust(inset, inset, -inset, -inset);
    }
    if (box.width() <= 0 || box.height() <= 0) return;
    if (op.Type == rec::Rectangle) {
      if (FPath.Recording()) {
        path.addRect(QRectF(box).adjusted(0, 0, -1, -1));
        return AddToPath(path, false, true);
      }
      QPolygon corners(4);
      corners[0] = box.topLeft(), corners[1] = QPoint(box.right() + 1, box.top());
      corners[2] = QPoint(box.right() + 1, box.bottom() + 1), corners[3] = QPoint(box.left(), box.bottom() + 1);
      return DrawPolygon(corners, true, true);
    }
    if (op.Type == rec::Ellipse && !FPath.Recording() && SmallEllipse(box)) return;
    const QRectF r = CurveBox(box);
    if (op.Type == rec::Ellipse) {
      path.addEllipse(r);
    } else {
      const double rx = std::min(std::abs(a[4] * FToDevice.m11()) / 2, r.width() / 2);
      const double ry = std::min(std::abs(a[5] * FToDevice.m22()) / 2, r.height() / 2);
      path.addRoundedRect(r, rx, ry);
    }
  } else {
    const QRectF r = QRectF(QPointF(a[0], a[1]), QPointF(a[2], a[3])).normalized();
    if (op.Type == rec::Rectangle) path.addRect(r);
    else if (op.Type == rec::Ellipse) path.addEllipse(r);
    else path.addRoundedRect(r, std::abs(a[4]) / 2.0, std::abs(a[5]) / 2.0);
    path = FToDevice.map(path);
  }
  if (FPath.Recording()) return AddToPath(path, false, true);
  DrawShape(path, true, true);
}

void TEmfPlayback::ArcShape(const TEmfOp& op) {
  const std::int32_t* a = Ints(op);
  QRectF box;
  QPointF start, end;
  bool flip = false;
  if (AxisAligned()) {
    box = CurveBox(DeviceBox(a));
    start = FToDevice.map(QPointF(a[4], a[5]));
    end = FToDevice.map(QPointF(a[6], a[7]));
  } else {
    box = QRectF(QPointF(a[0], a[1]), QPointF(a[2], a[3])).normalized();
    start = QPointF(a[4], a[5]);
    end = QPointF(a[6], a[7]);
    flip = FToDevice.determinant() < 0;
  }
  const double from = EllipseAngle(box, start), to = EllipseAngle(box, end);
  const bool counterClockwise = (FDc.ArcDirection != gdi::Clockwise) != flip;
  double sweep = counterClockwise ? to - from : from - to;
  while (sweep <= 0) sweep += 360;
  while (sweep > 360) sweep -= 360;
  if (!counterClockwise) sweep = -sweep;
  QPainterPath path;
  if (op.Type == rec::Pie) {
    path.moveTo(box.center());
    path.arcTo(box, from, sweep);
    path.closeSubpath();
  } else {
    path.arcMoveTo(box, from);
    if (op.Type == rec::ArcTo) {
      QPainterPath line;
      line.moveTo(AxisAligned() ? Start() : FDc.Position);
      line.lineTo(path.currentPosition());
      path = line;
    }
    path.arcTo(box, from, sweep);
    if (op.Type == rec::Chord) path.closeSubpath();
  }
  if (op.Type == rec::ArcTo) {
    QPointF last = path.currentPosition();
    FDc.Position = AxisAligned() ? FToDevice.inverted().map(last) : last;
  }
  if (!AxisAligned()) path = FToDevice.map(path);
  if (FPath.Recording()) return AddToPath(path, op.Type == rec::ArcTo, op.Type == rec::Chord || op.Type == rec::Pie);
  const bool filled = op.Type == rec::Chord || op.Type == rec::Pie;
  DrawShape(path, filled, true);
}

void TEmfPlayback::AngleArc(const TEmfXForm& v) {
  // Packed by the decoder as centre x, centre y, radius, start, sweep.
  const double cx = v.M11, cy = v.M12, r = v.M21, startAngle = v.M22, sweepAngle = v.Dx;
  if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return;
  QPainterPath path;
  path.moveTo(FDc.Position);
  const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
  path.arcTo(box, startAngle, std::clamp(sweepAngle, -3600.0, 3600.0));
  FDc.Position = path.currentPosition();
  path = FToDevice.map(path);
  if (FPath.Recording()) return AddToPath(path, true);
  DrawShape(path, false, true);
}

void TEmfPlayback::SetPixel(const std::int32_t* a) {
  ApplyRop();
  FPainter->fillRect(QRect(ToDevice(a[0], a[1]), QSize(1, 1)), Color(std::uint32_t(a[2])));
}

}  // namespace orvix::emf
