// Coordinate mapping: logical -> page (world transform) -> picture device
// (window/viewport) -> painter (the frame stretched onto the target).

#include "emf/player/emf_playback.h"

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

// Painter coordinates beyond this are clamped so that widths of rectangles
// between them still fit an int. Zoomed far in, corners lie this far away and
// must keep their place: the rasteriser clips such shapes itself.
constexpr double kMaxCoordinate = (1 << 30) - 1;

// Rounds half up as GDI does, without a call to floor on the hot path.
inline int Clamped(double v) {
  // The test is negated so that NaN, which fails every comparison, also lands here and becomes 0.
  // Both clamps must come before the conversion below, since turning a double that does not fit
  // into an int is undefined.
  if (!(v > -kMaxCoordinate)) return v != v ? 0 : -int(kMaxCoordinate);
  if (v > kMaxCoordinate) return int(kMaxCoordinate);
  v += 0.5;
  const int i = int(v);
  // The conversion truncates towards zero, so a negative value with a fraction comes out one too
  // high and is corrected here: -2.7 becomes -2.2, then -2, then -3, while -2.5 becomes exactly -2
  // and stays.
  return i - (v < i);
}

// Drops the points inside runs along one row or one column: a run's pixels
// are the same drawn in one line as in several, and a map shown small has
// many. A point where the figure turns back stays. Returns the count left.
std::size_t DropStraightRuns(QPoint* points, std::size_t count) {
  if (count < 3) return count;
  std::size_t kept = 2;
  for (std::size_t i = 2; i < count; ++i) {
    const QPoint a = points[kept - 2], b = points[kept - 1], c = points[i];
    const bool row = a.y() == b.y() && b.y() == c.y() && (a.x() < b.x()) == (b.x() < c.x());
    const bool column = a.x() == b.x() && b.x() == c.x() && (a.y() < b.y()) == (b.y() < c.y());
    points[(row || column) ? kept - 1 : kept++] = c;
  }
  return kept;
}

// Figures of fewer points are mapped by every play that draws them.
constexpr std::size_t kFewestShared = 64;

// One NaN or infinity in the world transform would spread through FToDevice into the mapped
// points, so ModifyWorld drops such a record whole.
bool Finite(const TEmfXForm& x) {
  return std::isfinite(x.M11) && std::isfinite(x.M12) && std::isfinite(x.M21) && std::isfinite(x.M22) &&
         std::isfinite(x.Dx) && std::isfinite(x.Dy);
}

}  // namespace

void TEmfPlayback::InitialTransform(const QRectF& target) {
  // The frame is in 0.01 mm; the reference device turns millimetres into the
  // pixels that the records' device coordinates use.
  const TEmfHeader& h = FPicture.Header();
  // Pixels per millimetre of the reference device: 1920 pixels over 480 mm give 4. A frame 10000
  // wide (100 mm) is then 400 pixels, and a target 800 wide gives sx = 800 * 100 / (10000 * 4) =
  // 2.
  const double pxPerMmX = double(h.DevicePixels.Cx) / h.DeviceMillimeters.Cx;
  const double pxPerMmY = double(h.DevicePixels.Cy) / h.DeviceMillimeters.Cy;
  const double frameW = double(h.Frame.Right) - h.Frame.Left;
  const double frameH = double(h.Frame.Bottom) - h.Frame.Top;
  // A frame without width or height keeps scale 1 on that axis instead of dividing by zero.
  const double sx = frameW != 0 ? target.width() * 100.0 / (frameW * pxPerMmX) : 1.0;
  const double sy = frameH != 0 ? target.height() * 100.0 / (frameH * pxPerMmY) : 1.0;
  // Chosen so that the frame's left edge lands on the target's left edge. With the numbers above,
  // a frame starting at 1000 lies 40 device pixels in, so dx is the target's left less 80.
  const double dx = target.left() - h.Frame.Left * sx * pxPerMmX / 100.0;
  const double dy = target.top() - h.Frame.Top * sy * pxPerMmY / 100.0;
  // Only FInit changes here; FToDevice takes it up at the next UpdateTransform.
  FInit = QTransform(sx, 0, 0, sy, dx, dy);
}

void TEmfPlayback::SetMapMode(const TEmfValueArgs& a) {
  const std::uint32_t mode = a.Value;
  if (mode < gdi::MmText || mode > gdi::MmAnisotropic) return;
  const TEmfHeader& h = FPicture.Header();
  const double mmX = h.DeviceMillimeters.Cx, mmY = h.DeviceMillimeters.Cy;
  const double pxX = h.DevicePixels.Cx, pxY = h.DevicePixels.Cy;
  // Sets the window to the device's size in logical units and the viewport to its size in pixels:
  // 480 mm at 10 units per mm is 4800 units on 1920 pixels, 0.4 pixels a unit. The negative height
  // makes logical y grow upwards.
  auto fixed = [&](double unitsPerMm) {
    FDc.WinExtX = mmX * unitsPerMm, FDc.WinExtY = mmY * unitsPerMm;
    FDc.VpExtX = pxX, FDc.VpExtY = -pxY;
  };
  switch (mode) {
    case gdi::MmText: FDc.WinExtX = FDc.WinExtY = FDc.VpExtX = FDc.VpExtY = 1; break;
    case gdi::MmLoMetric: fixed(10); break;
    case gdi::MmHiMetric: fixed(100); break;
    case gdi::MmLoEnglish: fixed(100 / 25.4); break;
    case gdi::MmHiEnglish: fixed(1000 / 25.4); break;
    case gdi::MmTwips: fixed(1440 / 25.4); break;
    // These are starting extents with equal physical units on both axes; unlike the fixed modes,
    // SetExtent and ScaleExtent may change them later.
    case gdi::MmIsotropic: fixed(10); break;
    default: break;  // anisotropic keeps the current extents
  }
  FDc.MapMode = mode;
  UpdateTransform();
}

// Keeps a logical unit physically as long in x as in y by shrinking the viewport extent of the
// longer axis; the window extents stay as set. With square pixels, a 100 by 100 window and a 200
// by 100 viewport, xdim is twice ydim and VpExtX drops from 200 to 100.
void TEmfPlayback::FixIsotropic() {
  if (FDc.MapMode != gdi::MmIsotropic) return;
  const TEmfHeader& h = FPicture.Header();
  const double xdim = std::fabs(FDc.VpExtX * h.DeviceMillimeters.Cx / (h.DevicePixels.Cx * FDc.WinExtX));
  const double ydim = std::fabs(FDc.VpExtY * h.DeviceMillimeters.Cy / (h.DevicePixels.Cy * FDc.WinExtY));
  if (xdim > ydim) {
    double v = std::floor(FDc.VpExtX * ydim / xdim + 0.5);
    // An extent rounded down to nothing becomes 1 or -1, keeping its direction, because a zero
    // would flatten the page transform and leave it without an inverse.
    FDc.VpExtX = v != 0 ? v : (FDc.VpExtX >= 0 ? 1 : -1);
  } else if (xdim < ydim) {
    double v = std::floor(FDc.VpExtY * xdim / ydim + 0.5);
    FDc.VpExtY = v != 0 ? v : (FDc.VpExtY >= 0 ? 1 : -1);
  }
}

void TEmfPlayback::SetWindowExt(const TEmfPointArgs& a) { SetExtent(FDc.WinExtX, FDc.WinExtY, a.Point); }
void TEmfPlayback::SetViewportExt(const TEmfPointArgs& a) { SetExtent(FDc.VpExtX, FDc.VpExtY, a.Point); }

void TEmfPlayback::SetExtent(double& x, double& y, const TEmfPoint& to) {
  // Only the scalable map modes have extents to set.
  if (FDc.MapMode < gdi::MmIsotropic || to.X == 0 || to.Y == 0) return;
  // The references point into FDc, so the new extents must be stored before FixIsotropic and
  // UpdateTransform read them there.
  x = to.X, y = to.Y;
  FixIsotropic();
  UpdateTransform();
}

void TEmfPlayback::ScaleWindowExt(const TEmfScaleArgs& a) { ScaleExtent(FDc.WinExtX, FDc.WinExtY, a); }
void TEmfPlayback::ScaleViewportExt(const TEmfScaleArgs& a) { ScaleExtent(FDc.VpExtX, FDc.VpExtY, a); }

void TEmfPlayback::ScaleExtent(double& x, double& y, const TEmfScaleArgs& a) {
  if (FDc.MapMode < gdi::MmIsotropic || a.XDenom == 0 || a.YDenom == 0) return;
  // The product is formed in floating point before the division and cut to a whole number
  // afterwards: 100 scaled by 2/3 gives 66.
  const double nx = std::trunc(x * a.XNum / a.XDenom), ny = std::trunc(y * a.YNum / a.YDenom);
  // Both axes change or neither does. A result of zero leaves the old extents, which keeps the
  // divisors in UpdateTransform away from zero.
  if (nx != 0 && ny != 0) x = nx, y = ny;
  FixIsotropic();
  UpdateTransform();
}

void TEmfPlayback::SetWindowOrg(const TEmfPointArgs& a) {
  FDc.WinOrgX = a.Point.X, FDc.WinOrgY = a.Point.Y;
  UpdateTransform();
}

void TEmfPlayback::SetViewportOrg(const TEmfPointArgs& a) {
  FDc.VpOrgX = a.Point.X, FDc.VpOrgY = a.Point.Y;
  UpdateTransform();
}

// Must run after any change to the world transform, extents or origins, as drawing reads the
// combined FToDevice. The page step is (x - WinOrg) * scale + VpOrg: with WinOrgX 10, VpOrgX 100
// and scale 2, the offset is 80 and x = 10 lands on 100.
void TEmfPlayback::UpdateTransform() {
  const double sx = FDc.VpExtX / FDc.WinExtX, sy = FDc.VpExtY / FDc.WinExtY;
  FPage = QTransform(sx, 0, 0, sy, FDc.VpOrgX - FDc.WinOrgX * sx, FDc.VpOrgY - FDc.WinOrgY * sy);
  // QTransform applies the left factor first, so this order is world, page, then frame to target.
  FToDevice = FDc.World * FPage * FInit;
  // A new scale counts as a pen change, just like selecting another pen.
  FPaint.PenChanged();
}

void TEmfPlayback::ModifyWorld(const TEmfWorldArgs& a) {
  const TEmfXForm& x = a.XForm;
  if (!Finite(x)) return;
  const QTransform m(x.M11, x.M12, x.M21, x.M22, x.Dx, x.Dy);
  switch (a.Mode) {
    case gdi::MwtIdentity: FDc.World.reset(); break;
    // Left multiplication applies the new matrix before the current one, right multiplication
    // after it. With a current scale of 2 and a new shift of 10, x goes to 2x + 20 here but to 2x
    // + 10 in the other case.
    case gdi::MwtLeftMultiply:
      // A matrix without an inverse is ignored, leaving the old transform in force; ArcShape needs
      // the inverse to bring its end point back to logical units.
      if (!m.isInvertible()) return;
      FDc.World = m * FDc.World;
      break;
    case gdi::MwtRightMultiply:
      if (!m.isInvertible()) return;
      FDc.World = FDc.World * m;
      break;
    case gdi::MwtSet:
      if (!m.isInvertible()) return;
      FDc.World = m;
      break;
    default: return;
  }
  UpdateTransform();
}

QPoint TEmfPlayback::ToDevice(double x, double y) const {
  qreal dx, dy;
  FToDevice.map(x, y, &dx, &dy);
  return QPoint(Clamped(dx), Clamped(dy));
}

// Accepts corners in either order and treats right and bottom as exclusive: x edges mapped to 10
// and 4 give left 4 and width 6, pixels 4 to 9. Only two opposite corners are mapped, so under
// rotation this is not the shape's outline.
QRect TEmfPlayback::DeviceBox(const TEmfRect& r) const {
  const QPoint p = ToDevice(r.Left, r.Top), q = ToDevice(r.Right, r.Bottom);
  const int left = std::min(p.x(), q.x()), top = std::min(p.y(), q.y());
  return QRect(left, top, std::max(p.x(), q.x()) - left, std::max(p.y(), q.y()) - top);
}

QPoint TEmfPlayback::ToDevice(const TEmfPoint& p) const { return ToDevice(double(p.X), double(p.Y)); }

// The length of a mapped unit vector, so rotation does not affect it and mirroring does not make
// it negative.
double TEmfPlayback::ScaleX() const { return std::hypot(FToDevice.m11(), FToDevice.m12()); }
double TEmfPlayback::ScaleY() const { return std::hypot(FToDevice.m21(), FToDevice.m22()); }

const QPolygon& TEmfPlayback::Mapped(const TEmfPoint* points, std::size_t count) {
  if (FOptions.Shared && count >= kFewestShared && ReachesPastArea()) {
    const auto map = [this, points, count](QPolygon& out) { MapInto(out, points, count); };
    if (const QPolygon* shared = FOptions.Shared->Get(points, count, FToDevice, map)) return *shared;
  }
  MapInto(FBuffer, points, count);
  return FBuffer;
}

bool TEmfPlayback::ReachesPastArea() const {
  const std::uint32_t op = FNext - 1;
  if (!FCull || !FCull->Cullable(op)) return false;
  if (!AxisAligned()) return true;
  const TEmfBox& box = FCull->Box(op);
  const double a = box.Top * FToDevice.m22() + FToDevice.dy(), b = box.Bottom * FToDevice.m22() + FToDevice.dy();
  return std::min(a, b) < FArea.top() || std::max(a, b) > FArea.bottom();
}

void TEmfPlayback::MapInto(QPolygon& buffer, const TEmfPoint* points, std::size_t count) const {
  buffer.resize(qsizetype(count));
  if (count == 0) return;
  QPoint* out = buffer.data();
  // A point on the pixel of the one before adds an edge of no length, which
  // neither fills nor strokes anything: a detailed map shown small has many.
  // Without a branch on it, which no predictor guesses, and comparing with
  // the last point kept in a register, not read back from the buffer.
  std::size_t kept = 1;
  QPoint last;
  const auto keep = [&](QPoint p) {
    out[kept] = p;
    kept += ((p.x() ^ last.x()) | (p.y() ^ last.y())) != 0;
    last = p;
  };
  if (AxisAligned()) {
    const double sx = FToDevice.m11(), sy = FToDevice.m22(), dx = FToDevice.dx(), dy = FToDevice.dy();
    const auto map = [&](const TEmfPoint& p) { return QPoint(Clamped(p.X * sx + dx), Clamped(p.Y * sy + dy)); };
    last = out[0] = map(points[0]);
    for (std::size_t i = 1; i < count; ++i) keep(map(points[i]));
  } else {
    last = out[0] = ToDevice(points[0]);
    for (std::size_t i = 1; i < count; ++i) keep(ToDevice(points[i]));
  }
  // A figure shrunk onto one pixel stays a figure of two points, as it is drawn.
  if (kept == 1 && count > 1) out[kept++] = out[0];
  buffer.resize(qsizetype(DropStraightRuns(out, kept)));
}

}  // namespace orvix::emf
