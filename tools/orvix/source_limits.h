#pragma once
// How long, and from where, `orvix pack` reads its sources: the manifest
// allows the network ("allowNetwork"), the command line sets the time limit
// (--timeout).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace orvix::tool {

struct TSourceLimits {
  bool AllowNetwork = false;
  std::chrono::seconds ReadLimit{600};
};

// The limits of this run, one set per process.
TSourceLimits& SourceLimits();

// Ends the process with a message naming the source when reading it takes
// longer than the limit: a read blocked inside GDAL (a stalled server, a
// runaway filter) cannot be interrupted otherwise. Sources are read before
// any output is begun, so nothing half-written is left.
class TReadDeadline {
public:
  using TClock = std::chrono::steady_clock;
  explicit TReadDeadline(std::string source);
  // When the read is over its time: readers that can stop cleanly (see
  // sqlite_deadline.h) stop then; the watchdog ends the process a little
  // later.
  TClock::time_point Deadline() const { return FDeadline; }
  // The message for a read stopped at the deadline.
  std::string Message() const;
  ~TReadDeadline();
  TReadDeadline(const TReadDeadline&) = delete;
  TReadDeadline& operator=(const TReadDeadline&) = delete;

private:
  std::string FSource;
  TClock::time_point FDeadline;
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FFinished = false;
  std::thread FWatch;
};

}  // namespace orvix::tool
