#include "tools/orvix/scale_bands.h"

#include <algorithm>
#include <cmath>

namespace orvix::tool {
namespace {

constexpr double kFactor = 3;
// An end band narrower than this factor joins its neighbour.
constexpr double kNarrowest = 1.5;
// Without limits of its own, a map gets bands from a sixteenth of its whole
// view to 4096 times it.
constexpr double kOutBelowWhole = 16, kInBeyondWhole = 4096;

std::vector<double> AutomaticBoundaries(double lo, double hi, double wholeView) {
  std::vector<double> b;
  const double first = std::ceil(std::log(lo / wholeView) / std::log(kFactor) - 0.5);
  for (double k = first; k < 64; ++k) {
    const double at = wholeView * std::pow(kFactor, k + 0.5);
    if (at >= hi) break;
    if (at > lo) b.push_back(at);
  }
  if (!b.empty() && b.front() / lo < kNarrowest) b.erase(b.begin());
  if (!b.empty() && hi / b.back() < kNarrowest) b.pop_back();
  return b;
}

}  // namespace

std::vector<TScaleBand> ScaleBands(double minScale, double maxScale, double wholeView, std::vector<double> boundaries) {
  const bool given = !boundaries.empty();
  if (!(wholeView > 0) || !std::isfinite(wholeView)) wholeView = 1;
  std::erase_if(boundaries, [&](double b) { return !(b > minScale && b < maxScale) || !std::isfinite(b); });
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  // Where the outer bands are taken to end when the limits are far or open.
  double lo = std::max(minScale, wholeView / kOutBelowWhole), hi = std::min(maxScale, wholeView * kInBeyondWhole);
  if (given && !boundaries.empty()) {
    lo = std::max(minScale, boundaries.front() / kFactor);
    hi = std::min(maxScale, boundaries.back() * kFactor);
  }
  if (!(lo < hi)) lo = hi = std::clamp(wholeView, minScale, maxScale);
  if (!given) boundaries = AutomaticBoundaries(lo, hi, wholeView);
  std::vector<TScaleBand> bands(boundaries.size() + 1);
  for (size_t i = 0; i < bands.size(); ++i) {
    TScaleBand& b = bands[i];
    b.Low = i == 0 ? 0 : boundaries[i - 1];
    b.High = i == boundaries.size() ? 0 : boundaries[i];
    const double from = b.Low > 0 ? std::max(b.Low, lo) : lo, to = b.High > 0 ? std::min(b.High, hi) : hi;
    b.Middle = std::sqrt(from * to);
    if (!(b.Middle > 0) || !std::isfinite(b.Middle)) b.Middle = wholeView;
  }
  return bands;
}

}  // namespace orvix::tool
