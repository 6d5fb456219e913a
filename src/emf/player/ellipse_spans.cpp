#include "emf/player/ellipse_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvix::emf {

namespace {

// How far from the centre the outline reaches at distance `across` on the
// other axis, for radii `along` and `other`.
double Reach(double along, double other, double across) {
  if (other <= 0) return along;
  const double t = 1 - across * across / (other * other);
  return t > 0 ? along * std::sqrt(t) : 0;
}

// The outline point rounded to the pixel grid, towards the centre at ties,
// still reaches `offset`. The innermost offset is always reached.
bool Reaches(double reach, double offset, double innermost) { return offset <= innermost || reach > offset - 0.5; }

}  // namespace

std::vector<std::pair<int, int>> EllipseSpans(int width, int height) {
  std::vector<std::pair<int, int>> spans;
  if (width <= 0 || height <= 0) return spans;
  const double rx = (width - 1) / 2.0, ry = (height - 1) / 2.0;
  const double innerX = width % 2 ? 0 : 0.5, innerY = height % 2 ? 0 : 0.5;
  spans.reserve(std::size_t(height));
  for (int row = 0; row < height; ++row) {
    const double dy = std::abs(row - ry);
    int first = width, last = 0;
    for (int column = 0; column < width; ++column) {
      const double dx = std::abs(column - rx);
      const bool inside = Reaches(Reach(ry, rx, dx), dy, innerY) || Reaches(Reach(rx, ry, dy), dx, innerX);
      if (inside) first = std::min(first, column), last = column + 1;
    }
    spans.emplace_back(first < last ? first : 0, first < last ? last : 0);
  }
  return spans;
}

}  // namespace orvix::emf
