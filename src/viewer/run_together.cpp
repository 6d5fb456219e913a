#include "viewer/run_together.h"

#include <latch>
#include <memory>

#include <QRunnable>
#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace orvix {
namespace {

// The pool hands a job over to its thread inside Qt, which the thread
// sanitizer does not see; told here, it checks what the jobs share.
#if defined(__SANITIZE_THREAD__)
char HandOver;
void Handing() { __tsan_release(&HandOver); }
void Taken() { __tsan_acquire(&HandOver); }
#else
void Handing() {}
void Taken() {}
#endif

class TJob final : public QRunnable {
public:
  TJob(const std::function<void(std::size_t)>& job, std::latch& left, std::size_t index)
      : FJob(job), FLeft(left), FIndex(index) {}
  void run() override {
    Taken();
    Run();
  }
  void Run() {
    FJob(FIndex);
    FLeft.count_down();
  }

private:
  const std::function<void(std::size_t)>& FJob;
  std::latch& FLeft;
  std::size_t FIndex;
};

// Starts Job(Index) on a free pool thread, or runs it here when there is none.
void StartOrRun(const std::function<void(std::size_t)>& work, std::latch& left, std::size_t index) {
  try {
    auto job = std::make_unique<TJob>(work, left, index);
    Handing();
    if (QThreadPool::globalInstance()->tryStart(job.get())) {
      job.release();  // the pool deletes it
      return;
    }
  } catch (...) {
    // No memory for a job or a thread: it runs here like the others that find no thread.
  }
  TJob(work, left, index).Run();
}

}  // namespace

void RunTogether(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  std::latch left(std::ptrdiff_t(count - 1));
  for (std::size_t i = 1; i < count; ++i) StartOrRun(job, left, i);
  job(0);
  left.wait();
}

}  // namespace orvix
