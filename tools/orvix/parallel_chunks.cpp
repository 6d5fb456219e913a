/*
 * Hands out chunk numbers from one shared counter to the workers that RunTogether starts, and
 * carries a failure back to the caller.
 */
#include "tools/orvix/parallel_chunks.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "viewer/run_together.h"

namespace orvix::tool {

size_t WorkThreads() { return size_t(std::max(QThreadPool::globalInstance()->maxThreadCount(), 1)); }

void ParallelChunks(size_t count, size_t chunk, const std::function<void(size_t, size_t)>& work) {
  if (count == 0) return;
  chunk = std::max<size_t>(chunk, 1);
  // Rounds up: count 10 with chunk 4 gives 3, the ranges [0,4), [4,8), [8,10).
  const size_t chunks = (count + chunk - 1) / chunk;
  if (chunks == 1) return work(0, count);
  std::atomic<size_t> next{0};
  std::mutex failing;
  std::exception_ptr failed;
  RunTogether(std::min(chunks, WorkThreads()), [&](size_t) {
    for (size_t c; (c = next.fetch_add(1)) < chunks;) {
      // Caught per chunk, so the remaining chunks still run after a failure.
      try {
        work(c * chunk, std::min(count, (c + 1) * chunk));
      } catch (...) {
        const std::lock_guard lock(failing);
        if (!failed) failed = std::current_exception();
      }
    }
  });
  if (failed) std::rethrow_exception(failed);
}

}  // namespace orvix::tool
