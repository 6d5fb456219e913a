/*
 * Counts steps and redraws one line of standard error in place, each drawing starting with a
 * carriage return. Step decides whether a drawing is due; the destructor ends the line only if one
 * was made.
 */
#include "tools/orvix/progress_bar.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>

#include "tools/orvix/terminal_text.h"

namespace orvix::tool {
namespace {

constexpr auto kDelay = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 30;

}  // namespace

TProgressBar::TProgressBar(std::string caption, uint64_t total)
    : FCaption(ForTerminal(caption)), FTotal(total), FTerminal(isatty(STDERR_FILENO) != 0) {}

TProgressBar::~TProgressBar() {
  if (!FShown) return;
  if (FTotal) FDone = FTotal;
  Draw();
  std::fputc('\n', stderr);
}

void TProgressBar::Step(uint64_t count) {
  FDone += count;
  if (!FTerminal) return;
  // The clock is read on every 256th step only: steps come by the million.
  if ((FDone & 0xFF) != 0 && count == 1) return;
  const auto now = TClock::now();
  if (now - FStart < kDelay || now - FDrawn < kRedraw) return;
  FDrawn = now;
  FShown = true;
  Draw();
}

void TProgressBar::Draw() {
  if (FTotal == 0) {
    std::fprintf(stderr, "\r%s: %llu", FCaption.c_str(), static_cast<unsigned long long>(FDone));
  } else {
    // Capped, since more steps than the total would make the number of dots negative, and enormous
    // as a size_t.
    const double share = std::min(1.0, double(FDone) / double(FTotal));
    // Rounded down: 50 of 80 is 0.625, which gives 18 cells and 62%.
    const int filled = int(share * kWidth);
    std::fprintf(stderr, "\r%s [%s%s] %3d%% %llu/%llu", FCaption.c_str(), std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kWidth - filled), '.').c_str(), int(share * 100),
                 static_cast<unsigned long long>(FDone), static_cast<unsigned long long>(FTotal));
  }
  std::fflush(stderr);
}

}  // namespace orvix::tool
