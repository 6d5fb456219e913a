#pragma once
// What the viewer benchmarks share: the map area they measure in, the best
// wall time of a step, and how their programs start.

#include <QElapsedTimer>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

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

// Offscreen unless a platform is asked for; before the application is made.
inline void OffscreenUnlessAsked() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The object counts given from argv[first] on, else `defaults`.
inline std::vector<int> SizesFrom(int argc, char** argv, int first, std::vector<int> defaults) {
  std::vector<int> sizes;
  for (int i = first; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  return sizes.empty() ? defaults : sizes;
}

}  // namespace orvix::bench
