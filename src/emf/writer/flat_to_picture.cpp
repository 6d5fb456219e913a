#include "emf/writer/flat_to_picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvix::emf {
namespace {

// GDI keeps device coordinates within 27 bits; logical points further out
// could only be drawn wrongly.
constexpr double kCoordinateLimit = (1 << 27) - 1;
constexpr std::int32_t kMaxResolution = 1 << 30;

// A pixel of a quarter millimetre: frames of whole pixels are whole 0.01 mm.
constexpr TEmfDevice kExactDevice{1920, 1080, 480, 270};

void CheckExtent(const TFlatRect& extent) {
  const double w = extent.Right - extent.Left;
  const double h = extent.Top - extent.Bottom;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
    throw std::invalid_argument("flat extent of a picture must be a normalised, non-empty rectangle");
}

// The grid line at or below `v` (in units from the origin), or the one just
// above when `v` is that close to it; and the other way round.
double LineBelow(double v) { return std::floor(v + 1e-6); }
double LineAbove(double v) { return std::ceil(v - 1e-6); }
bool OnLine(double v) { return std::fabs(v - std::round(v)) <= 1e-6; }

// A side moved out to its grid line, or kept where it lies on one.
double Snapped(double side, double origin, double unit, bool up) {
  const double v = (side - origin) / unit;
  return OnLine(v) ? side : origin + (up ? LineAbove(v) : LineBelow(v)) * unit;
}

std::int32_t Clamp(double v) {
  if (std::isnan(v)) return 0;
  return std::int32_t(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

}  // namespace

TPictureGrid PictureGridFor(const TFlatRect& extent, double maxScale, std::int32_t resolution, std::int32_t maxUnits) {
  CheckExtent(extent);
  const double w = extent.Right - extent.Left, h = extent.Top - extent.Bottom;
  const double side = std::max(w, h);
  double unit = side / std::clamp(resolution, 1, kMaxResolution);
  if (maxScale > 0 && std::isfinite(maxScale)) unit = std::min(unit, 0.25 / maxScale);
  unit = std::max(unit, side / std::clamp(maxUnits, 1, kMaxResolution));
  return {{extent.Left, extent.Bottom}, w / std::ceil(w / unit - 1e-6), h / std::ceil(h / unit - 1e-6)};
}

TFlatRect SnapToGrid(const TFlatRect& extent, const TPictureGrid& grid) {
  const TFlatPoint& o = grid.Origin;
  return {Snapped(extent.Left, o.X, grid.UnitX, false), Snapped(extent.Top, o.Y, grid.UnitY, true),
          Snapped(extent.Right, o.X, grid.UnitX, true), Snapped(extent.Bottom, o.Y, grid.UnitY, false)};
}

TFlatToPicture::TFlatToPicture(const TFlatRect& extent, std::int32_t resolution) : FExtent(extent) {
  CheckExtent(extent);
  if (resolution < 1 || resolution > kMaxResolution) throw std::invalid_argument("picture resolution out of range");
  const double w = extent.Right - extent.Left;
  const double h = extent.Top - extent.Bottom;
  FScale = resolution / std::max(w, h);
  FWidth = std::max<std::int32_t>(1, std::int32_t(std::lround(w * FScale)));
  FHeight = std::max<std::int32_t>(1, std::int32_t(std::lround(h * FScale)));
}

TFlatToPicture::TFlatToPicture(const TFlatRect& extent, const TPictureGrid& grid) : FExtent(extent), FGrid(grid) {
  CheckExtent(extent);
  const TFlatPoint& o = grid.Origin;
  const double ux = grid.UnitX, uy = grid.UnitY;
  if (!(ux > 0) || !(uy > 0) || !std::isfinite(ux) || !std::isfinite(uy) || !std::isfinite(o.X) || !std::isfinite(o.Y))
    throw std::invalid_argument("picture grid must have positive units");
  FLeftLine = LineBelow((extent.Left - o.X) / ux);
  FTopLine = LineAbove((extent.Top - o.Y) / uy);
  const double width = LineAbove((extent.Right - o.X) / ux) - FLeftLine;
  const double height = FTopLine - LineBelow((extent.Bottom - o.Y) / uy);
  if (!(width <= kMaxResolution && height <= kMaxResolution)) throw std::invalid_argument("picture grid too fine for its extent");
  FWidth = std::max<std::int32_t>(1, std::int32_t(width));
  FHeight = std::max<std::int32_t>(1, std::int32_t(height));
  FScale = (1 / ux + 1 / uy) / 2;
  // What the picture covers: the extent itself where it lies on the lines.
  FExtent = SnapToGrid(extent, grid);
}

TEmfPictureSetup TFlatToPicture::Setup() const { return Setup(FGrid ? kExactDevice : TEmfDevice{}); }

TEmfPictureSetup TFlatToPicture::Setup(const TEmfDevice& device) const {
  TEmfPictureSetup setup;
  setup.LogicalWidth = FWidth;
  setup.LogicalHeight = FHeight;
  setup.Device = device;
  return setup;
}

TPoint TFlatToPicture::ToLogical(const TFlatPoint& p) const {
  if (FGrid) {
    // Rounded on the grid first, so that every picture on it rounds alike.
    const double column = std::round((p.X - FGrid->Origin.X) / FGrid->UnitX);
    const double row = std::round((p.Y - FGrid->Origin.Y) / FGrid->UnitY);
    return {Clamp(column - FLeftLine), Clamp(FTopLine - row)};
  }
  // Width and height were rounded to whole units: scale each axis onto them
  // so that the extent's corners land exactly on the picture's corners.
  const double x = (p.X - FExtent.Left) / (FExtent.Right - FExtent.Left) * FWidth;
  const double y = (FExtent.Top - p.Y) / (FExtent.Top - FExtent.Bottom) * FHeight;
  return {Clamp(x), Clamp(y)};
}

std::vector<TPoint> TFlatToPicture::ToLogical(const std::vector<TFlatPoint>& points) const {
  std::vector<TPoint> out;
  out.reserve(points.size());
  for (const TFlatPoint& p : points) out.push_back(ToLogical(p));
  return out;
}

}  // namespace orvix::emf
