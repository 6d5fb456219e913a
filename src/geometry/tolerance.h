#pragma once
// The tolerances with which flat values are compared.

#include <algorithm>
#include <cmath>

namespace orvix {

// Zero means an absolute value of at most 1e-12.
inline constexpr double kZeroTolerance = 1e-12;

inline bool IsZero(double value) { return std::fabs(value) <= kZeroTolerance; }

// A and B are the same value when they differ by at most 1e-12, absolutely
// near zero and relative to the smaller magnitude elsewhere.
inline bool SameValue(double a, double b) {
  const double margin = std::max(kZeroTolerance, std::min(std::fabs(a), std::fabs(b)) * kZeroTolerance);
  return std::fabs(a - b) <= margin;
}

}  // namespace orvix
