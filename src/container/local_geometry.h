#pragma once
// Flat and pixel rectangle helpers the container needs. They belong with the
// flat geometry; kept here, under the same names, until the geometry
// library offers them.

#include <algorithm>
#include <cmath>

#include "geometry/flat_types.h"

namespace orvix::local {

// Zero means an absolute value of at most 1e-12.
inline bool IsZero(double V) { return std::fabs(V) <= 1e-12; }

// Views compare with a relative tolerance of 1e-12 (absolute near zero).
inline bool SameValue(double A, double B) {
  const double scale = std::max(std::fabs(A), std::fabs(B));
  return std::fabs(A - B) <= 1e-12 * std::max(scale, 1.0);
}

inline bool IsFlatRectEmpty(const TFlatRect& R) { return R.Left > R.Right || R.Bottom > R.Top; }
inline bool IsPixelRectEmpty(const TRect& R) { return R.Right < R.Left || R.Bottom < R.Top; }

inline TFlatPoint FlatRectCenter(const TFlatRect& R) {
  return {(R.Left + R.Right) / 2, (R.Bottom + R.Top) / 2};
}

inline void NormalizeFlatRect(TFlatRect& R) {
  if (R.Left > R.Right) std::swap(R.Left, R.Right);
  if (R.Bottom > R.Top) std::swap(R.Bottom, R.Top);
}

inline void NormalizePixelRect(TRect& R) {
  if (R.Right < R.Left) std::swap(R.Left, R.Right);
  if (R.Bottom < R.Top) std::swap(R.Bottom, R.Top);
}

inline TFlatRect FlatRectUnion(const TFlatRect& A, const TFlatRect& B) {
  if (IsFlatRectEmpty(A)) return B;
  if (IsFlatRectEmpty(B)) return A;
  return {std::min(A.Left, B.Left), std::max(A.Top, B.Top), std::max(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
}

inline TRect PixelRectUnion(const TRect& A, const TRect& B) {
  if (IsPixelRectEmpty(A)) return B;
  if (IsPixelRectEmpty(B)) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

}  // namespace orvix::local
