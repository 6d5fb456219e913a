#include "tools/orvix/source_limits.h"

#include <unistd.h>

#include <cstdio>

#include "tools/orvix/pack_texts.h"
#include "tools/orvix/terminal_text.h"

namespace orvix::tool {

TSourceLimits& SourceLimits() {
  static TSourceLimits limits;
  return limits;
}

TReadDeadline::TReadDeadline(std::string source) {
  const std::chrono::seconds limit = SourceLimits().ReadLimit;
  FWatch = std::thread([this, limit, source = std::move(source)] {
    std::unique_lock lock(FMutex);
    if (FDone.wait_for(lock, limit, [this] { return FFinished; })) return;
    std::fprintf(stderr, "orvix pack: ");
    std::fprintf(stderr, pack_texts::kSourceTimedOut, ForTerminal(source).c_str(), std::to_string(limit.count()).c_str());
    std::fputc('\n', stderr);
    std::fflush(stderr);
    ::_exit(1);
  });
}

TReadDeadline::~TReadDeadline() {
  {
    std::lock_guard lock(FMutex);
    FFinished = true;
  }
  FDone.notify_one();
  FWatch.join();
}

}  // namespace orvix::tool
