#pragma once
// Walking the parts of a multi-part chain or ring: part i is the next
// sizes[i] points. Sizes come from outside data, so a negative size counts as
// 0 and a part never reaches past the last point.

#include <algorithm>
#include <cstdint>
#include <span>

#include "geometry/flat_types.h"

namespace orvix::detail {

// Calls fn(first, count) for each part with at least one point.
template <class Fn>
void ForEachPart(std::span<const TFlatPoint> points, std::span<const int32_t> sizes, Fn&& fn) {
  size_t start = 0;
  for (int32_t size : sizes) {
    if (start >= points.size()) return;
    const size_t count = std::min<size_t>(size > 0 ? size_t(size) : 0, points.size() - start);
    if (count > 0) fn(start, count);
    start += count;
  }
}

// Calls fn(a, b, firstIndex) for each edge of each part: consecutive pairs,
// and with `closed` also the edge from the last point back to the first
// (for a one-point part, from the point to itself).
template <class Fn>
void ForEachEdge(std::span<const TFlatPoint> points, std::span<const int32_t> sizes, bool closed,
                 Fn&& fn) {
  ForEachPart(points, sizes, [&](size_t start, size_t count) {
    const size_t last = start + count - 1;
    for (size_t k = start; k < last; ++k) fn(points[k], points[k + 1], k);
    if (closed) fn(points[last], points[start], last);
  });
}

}  // namespace orvix::detail
