/*
 * Converts points between the model's axes and the flat plane, and carries directions through the
 * same mapping. Forward turns or mirrors the axes first and rotates afterwards; Inverse undoes the
 * two in the opposite order. Angles have no formula of their own: they come from mapping a short
 * segment, so they follow whatever the step does to points.
 */
#include "container/system_axes.h"

#include <algorithm>
#include <cmath>

#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"

namespace orvix {
namespace {

// Direction of the segment from P to P + (d, 0) after mapping both ends.
template <class Map>
double MappedAngle(const TFlatPoint& p, double angle, Map map) {
  // A tenth of the distance from the origin keeps the segment long enough to survive rounding at
  // large coordinates: (300, 400) gives 50. At the origin that would be zero length and no
  // direction, hence 1.
  double d = std::hypot(p.X, p.Y) / 10;
  if (IsZero(d)) d = 1;
  const TFlatPoint in[2] = {p, {p.X + d, p.Y}};
  TFlatPoint out[2];
  map(std::span<const TFlatPoint>(in), std::span<TFlatPoint>(out));
  // The sum is not brought back into one turn: a mapped axis at 3 radians and an angle of 1 return
  // 4.
  return std::atan2(out[1].Y - out[0].Y, out[1].X - out[0].X) + angle;
}

}  // namespace

TFlatPoint AxesForward(TSystemAxes axes, const TFlatPoint& p) {
  const double x = p.X, y = p.Y;
  switch (axes) {
    case TSystemAxes::saXright_Ydown: return {x, -y};
    case TSystemAxes::saXleft_Yup: return {-x, y};
    case TSystemAxes::saXleft_Ydown: return {-x, -y};
    // Model point (3, 1) lands at (1, 3): X counts upwards and Y to the right.
    case TSystemAxes::saXup_Yright: return {y, x};
    case TSystemAxes::saXdown_Yright: return {y, -x};
    case TSystemAxes::saXup_Yleft: return {-y, x};
    case TSystemAxes::saXdown_Yleft: return {-y, -x};
    default: return p;
  }
}

TFlatPoint AxesInverse(TSystemAxes axes, const TFlatPoint& p) {
  // Every row is its own inverse except the two quarter turns, which swap.
  switch (axes) {
    // Point (3, 1) goes forward to (1, -3), and the other quarter turn brings that back to (3, 1).
    case TSystemAxes::saXdown_Yright: return AxesForward(TSystemAxes::saXup_Yleft, p);
    case TSystemAxes::saXup_Yleft: return AxesForward(TSystemAxes::saXdown_Yright, p);
    default: return AxesForward(axes, p);
  }
}

void TTransformationStep::Forward(std::span<const TFlatPoint> source,
                                  std::span<TFlatPoint> target) const {
  // The shorter span sets the count; points beyond it are neither read nor written.
  std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

void TTransformationStep::Inverse(std::span<const TFlatPoint> source,
                                  std::span<TFlatPoint> target) const {
  std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

double TTransformationStep::ForwardAngle(const TFlatPoint& point, double angle) const {
  // The call is virtual, so a step that overrides only Forward still gets a matching angle.
  return MappedAngle(point, angle, [this](auto s, auto t) { Forward(s, t); });
}

double TTransformationStep::InverseAngle(const TFlatPoint& point, double angle) const {
  return MappedAngle(point, angle, [this](auto s, auto t) { Inverse(s, t); });
}

void TSystemAxesTransformationStep::Forward(std::span<const TFlatPoint> source,
                                            std::span<TFlatPoint> target) const {
  const TSystemAxes axes = FContainer.GetSystemAxes();
  const bool rotate = !IsZero(FContainer.GetSystemAxesRotation());
  const double c = FContainer.RotationCos(), s = FContainer.RotationSin();
  const size_t n = std::min(source.size(), target.size());
  for (size_t i = 0; i < n; ++i) {
    const TFlatPoint p = AxesForward(axes, source[i]);
    // The source point is read before the target is written, so both spans may be the same array.
    // At a quarter turn (cosine 0, sine 1) the point (1, 0) becomes (0, 1).
    target[i] = rotate ? TFlatPoint{p.X * c - p.Y * s, p.X * s + p.Y * c} : p;
  }
}

void TSystemAxesTransformationStep::Inverse(std::span<const TFlatPoint> source,
                                            std::span<TFlatPoint> target) const {
  const TSystemAxes axes = FContainer.GetSystemAxes();
  const bool rotate = !IsZero(FContainer.GetSystemAxesRotation());
  const double c = FContainer.RotationCos(), s = FContainer.RotationSin();
  const size_t n = std::min(source.size(), target.size());
  for (size_t i = 0; i < n; ++i) {
    const TFlatPoint p = source[i];
    // The rotation is taken off first, with the sine's sign reversed, and the axes after it: at a
    // quarter turn (0, 1) returns to (1, 0).
    target[i] = AxesInverse(axes, rotate ? TFlatPoint{p.X * c + p.Y * s, -p.X * s + p.Y * c} : p);
  }
}

}  // namespace orvix
