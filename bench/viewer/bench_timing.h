#pragma once
// What the viewer benchmarks share: the map area they measure in, and the
// best wall time of a step.

#include <QElapsedTimer>
#include <QSize>

#include <algorithm>
#include <functional>

namespace orvix::bench {

inline const QSize kClient(1920, 1080);

// The best of `repeats` runs of `f`, in milliseconds.
inline double Ms(const std::function<void()>& f, int repeats) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace orvix::bench
