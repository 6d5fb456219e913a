#include "emf/writer/flat_to_picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvix::emf {
namespace {

// GDI keeps device coordinates within 27 bits; logical points further out
// could only be drawn wrongly.
constexpr double kCoordinateLimit = (1 << 27) - 1;

}  // namespace

TFlatToPicture::TFlatToPicture(const TFlatRect& extent, std::int32_t resolution) : FExtent(extent) {
  const double w = extent.Right - extent.Left;
  const double h = extent.Top - extent.Bottom;
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
    throw std::invalid_argument("flat extent of a picture must be a normalised, non-empty rectangle");
  if (resolution < 1 || resolution > (1 << 30)) throw std::invalid_argument("picture resolution out of range");
  FScale = resolution / std::max(w, h);
  FWidth = std::max<std::int32_t>(1, std::int32_t(std::lround(w * FScale)));
  FHeight = std::max<std::int32_t>(1, std::int32_t(std::lround(h * FScale)));
}

TEmfPictureSetup TFlatToPicture::Setup(const TEmfDevice& device) const {
  TEmfPictureSetup setup;
  setup.LogicalWidth = FWidth;
  setup.LogicalHeight = FHeight;
  setup.Device = device;
  return setup;
}

TPoint TFlatToPicture::ToLogical(const TFlatPoint& p) const {
  // Width and height were rounded to whole units: scale each axis onto them
  // so that the extent's corners land exactly on the picture's corners.
  const double x = (p.X - FExtent.Left) / (FExtent.Right - FExtent.Left) * FWidth;
  const double y = (FExtent.Top - p.Y) / (FExtent.Top - FExtent.Bottom) * FHeight;
  auto clamp = [](double v) {
    if (std::isnan(v)) return std::int32_t(0);
    return std::int32_t(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
  };
  return {clamp(x), clamp(y)};
}

std::vector<TPoint> TFlatToPicture::ToLogical(const std::vector<TFlatPoint>& points) const {
  std::vector<TPoint> out;
  out.reserve(points.size());
  for (const TFlatPoint& p : points) out.push_back(ToLogical(p));
  return out;
}

}  // namespace orvix::emf
