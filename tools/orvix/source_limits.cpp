/*
 * Keeps the read limits of the run and enforces the time limit with a watchdog thread. The
 * constructor fixes the deadline and starts the thread, which sleeps until the destructor reports
 * the end of the read or the grace period after the deadline runs out.
 */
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

namespace {

// What a reader that stops cleanly gets before the watchdog ends it all.
constexpr auto kGrace = std::chrono::seconds(2);

}  // namespace

TReadDeadline::TReadDeadline(std::string source)
    : FSource(std::move(source)), FDeadline(TClock::now() + SourceLimits().ReadLimit) {
  FWatch = std::thread([this] {
    std::unique_lock lock(FMutex);
    if (FDone.wait_until(lock, FDeadline + kGrace, [this] { return FFinished; })) return;
    std::fprintf(stderr, "orvix pack: %s\n", ForTerminal(Message()).c_str());
    std::fflush(stderr);
    ::_exit(1);
  });
}

std::string TReadDeadline::Message() const {
  std::string text = pack_texts::kSourceTimedOut;
  const size_t source = text.find("%s");
  text.replace(source, 2, FSource);
  // The search resumes behind the inserted source, so a "%s" inside a file name is not taken for
  // the placeholder of the seconds.
  text.replace(text.find("%s", source + FSource.size()), 2, std::to_string(SourceLimits().ReadLimit.count()));
  return text;
}

TReadDeadline::~TReadDeadline() {
  {
    // The flag is set under the lock so that the watchdog cannot miss it between testing it and
    // going to sleep.
    std::lock_guard lock(FMutex);
    FFinished = true;
  }
  FDone.notify_one();
  FWatch.join();
}

}  // namespace orvix::tool
