/*
 * Maps points between model and flat coordinates by swapping and negating axes, then rotating.
 * Forward applies the axes first and the rotation second, and Inverse undoes them in the opposite
 * order, so a change to one needs its mirror in the other. Angles are not mapped by formula: a
 * short segment is sent through the step's own point mapping and its direction measured.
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
double MappedAngle(const TFlatPoint& P, double Angle, Map map) {
  // The probe length follows the size of the coordinates: (30, 40) gives 5. At the origin that
  // would be zero and leave no direction to measure, hence 1.
  double d = std::hypot(P.X, P.Y) / 10;
  if (IsZero(d)) d = 1;
  const TFlatPoint in[2] = {P, {P.X + d, P.Y}};
  TFlatPoint out[2];
  map(std::span<const TFlatPoint>(in), std::span<TFlatPoint>(out));
  return std::atan2(out[1].Y - out[0].Y, out[1].X - out[0].X) + Angle;
}

}  // namespace

TFlatPoint AxesForward(TSystemAxes Axes, const TFlatPoint& P) {
  const double x = P.X, y = P.Y;
  switch (Axes) {
    case TSystemAxes::saXright_Ydown: return {x, -y};
    case TSystemAxes::saXleft_Yup: return {-x, y};
    case TSystemAxes::saXleft_Ydown: return {-x, -y};
    case TSystemAxes::saXup_Yright: return {y, x};
    case TSystemAxes::saXdown_Yright: return {y, -x};
    case TSystemAxes::saXup_Yleft: return {-y, x};
    case TSystemAxes::saXdown_Yleft: return {-y, -x};
    default: return P;
  }
}

TFlatPoint AxesInverse(TSystemAxes Axes, const TFlatPoint& P) {
  // Every row is its own inverse except the two quarter turns, which swap.
  switch (Axes) {
    // For example, saXup_Yleft takes (1, 2) to (-2, 1), and saXdown_Yright takes that back to (1,
    // 2).
    case TSystemAxes::saXdown_Yright: return AxesForward(TSystemAxes::saXup_Yleft, P);
    case TSystemAxes::saXup_Yleft: return AxesForward(TSystemAxes::saXdown_Yright, P);
    default: return AxesForward(Axes, P);
  }
}

void TTransformationStep::Forward(std::span<const TFlatPoint> Source,
                                  std::span<TFlatPoint> Target) const {
  // The shorter span sets the count, so surplus source points are dropped and surplus target
  // points stay untouched.
  std::copy_n(Source.begin(), std::min(Source.size(), Target.size()), Target.begin());
}

void TTransformationStep::Inverse(std::span<const TFlatPoint> Source,
                                  std::span<TFlatPoint> Target) const {
  std::copy_n(Source.begin(), std::min(Source.size(), Target.size()), Target.begin());
}

double TTransformationStep::ForwardAngle(const TFlatPoint& Point, double Angle) const {
  // Forward is virtual, so a step that overrides it gets matching angles without overriding this
  // method.
  return MappedAngle(Point, Angle, [this](auto s, auto t) { Forward(s, t); });
}

double TTransformationStep::InverseAngle(const TFlatPoint& Point, double Angle) const {
  return MappedAngle(Point, Angle, [this](auto s, auto t) { Inverse(s, t); });
}

void TSystemAxesTransformationStep::Forward(std::span<const TFlatPoint> Source,
                                            std::span<TFlatPoint> Target) const {
  const TSystemAxes axes = FContainer.GetSystemAxes();
  // A rotation of about zero is skipped, which keeps plain axis swaps free of rounding.
  const bool rotate = !IsZero(FContainer.GetSystemAxesRotation());
  const double c = FContainer.RotationCos(), s = FContainer.RotationSin();
  const size_t n = std::min(Source.size(), Target.size());
  for (size_t i = 0; i < n; ++i) {
    const TFlatPoint p = AxesForward(axes, Source[i]);
    Target[i] = rotate ? TFlatPoint{p.X * c - p.Y * s, p.X * s + p.Y * c} : p;
  }
}

void TSystemAxesTransformationStep::Inverse(std::span<const TFlatPoint> Source,
                                            std::span<TFlatPoint> Target) const {
  const TSystemAxes axes = FContainer.GetSystemAxes();
  const bool rotate = !IsZero(FContainer.GetSystemAxesRotation());
  const double c = FContainer.RotationCos(), s = FContainer.RotationSin();
  const size_t n = std::min(Source.size(), Target.size());
  for (size_t i = 0; i < n; ++i) {
    const TFlatPoint p = Source[i];
    // The transposed matrix turns the point back before the axes are undone: at 90 degrees (0, 1)
    // returns to (1, 0).
    Target[i] = AxesInverse(axes, rotate ? TFlatPoint{p.X * c + p.Y * s, -p.X * s + p.Y * c} : p);
  }
}

}  // namespace orvix
