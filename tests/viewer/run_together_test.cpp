// Jobs run together end, each once, before the call returns, however many
// pool threads there are and however many of them are busy: a job that finds
// no free thread runs in the caller instead of waiting behind the others.

#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <vector>

#include "viewer/run_together.h"

namespace orvix {
namespace {

TEST(RunTogetherTest, EveryJobRunsOnceAndHasEndedWhenTheCallReturns) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  struct TCase {
    const char* Name;
    int Threads;  // of the pool
    int Busy;     // pool threads held by others all along
  } cases[] = {
      {"one pool thread", 1, 0},
      {"the one pool thread busy", 1, 1},
      {"two threads, one busy", 2, 1},
      {"every thread busy", 4, 4},
      {"as many threads as cores", threads, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    pool.setMaxThreadCount(c.Threads);
    std::latch release(1);
    for (int i = 0; i < c.Busy; ++i) ASSERT_TRUE(pool.tryStart([&release] { release.wait(); }));
    // Kept until the pool is idle: a job run twice would show after the call too.
    std::vector<std::unique_ptr<std::vector<std::atomic<int>>>> kept;
    for (const std::size_t count : {1u, 3u, 17u}) {
      auto& runs = *kept.emplace_back(std::make_unique<std::vector<std::atomic<int>>>(count));
      RunTogether(count, [&runs](std::size_t I) { runs[I].fetch_add(1); });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << count;
    }
    release.count_down();
    pool.waitForDone();
    for (const auto& runs : kept)
      for (const auto& n : *runs) EXPECT_EQ(n.load(), 1) << "once only";
  }
  pool.setMaxThreadCount(threads);
}

}  // namespace
}  // namespace orvix
