#include "viewer/run_together.h"

#include <latch>

#include <QThreadPool>

namespace orvix {

void RunTogether(std::size_t Count, const std::function<void(std::size_t)>& Job) {
  if (Count == 0) return;
  std::latch left(std::ptrdiff_t(Count - 1));
  for (std::size_t i = 1; i < Count; ++i) {
    auto task = [&Job, &left, i] {
      Job(i);
      left.count_down();
    };
    // With every pool thread busy the job runs here instead.
    if (!QThreadPool::globalInstance()->tryStart(task)) task();
  }
  Job(0);
  left.wait();
}

}  // namespace orvix
