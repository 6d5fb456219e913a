#pragma once
// A progress bar on the terminal for work that takes more than a second.

#include <chrono>
#include <cstdint>
#include <string>

namespace orvix::tool {

// Draws on standard error, and only when it is a terminal: redirected output
// stays clean. Nothing appears before a second has passed, so quick work
// shows no bar at all.
class TProgressBar {
public:
  // `total` 0: unknown, the bar shows a count only.
  TProgressBar(std::string caption, uint64_t total);
  ~TProgressBar();
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;

  void Step(uint64_t count = 1);

private:
  void Draw();

  using TClock = std::chrono::steady_clock;
  std::string FCaption;
  uint64_t FTotal = 0, FDone = 0;
  TClock::time_point FStart = TClock::now(), FDrawn;
  bool FTerminal = false, FShown = false;
};

}  // namespace orvix::tool
