/*
 * Picks a default memory limit and counts kept bytes against it. A request that does not fit
 * throws before the count changes, so the used amount never passes the limit.
 */
#include "base/read_budget.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "base/platform.h"
#include "base/texts.h"

namespace orvix {
namespace {

constexpr size_t kMiB = size_t(1) << 20;
// When the system cannot tell its memory size.
constexpr size_t kFallbackBudget = size_t(1) << 30;

// Rounds up, so a limit of one byte shows as 1 and not 0.
std::string Megabytes(size_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB); }

}  // namespace

size_t DefaultReadBudget() {
  if (const char* setting = std::getenv("ORVIX_MEMORY_BUDGET_MB")) {
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(setting, &end, 10);
    // Text after the digits, as in 512x, or a zero falls through to the physical memory.
    if (end != setting && *end == '\0' && mb > 0) return size_t(mb) * kMiB;
  }
  const size_t physical = PhysicalMemory();
  return physical > 0 ? physical / 4 : kFallbackBudget;
}

void TReadBudget::Charge(size_t bytes) {
  CheckRoom(bytes);
  FUsed += bytes;
}

void TReadBudget::CheckRoom(size_t bytes) const {
  if (bytes > Remaining()) Exceeded();
}

void TReadBudget::Exceeded() const {
  std::string message = base_texts::kBudgetExceeded;
  message.replace(message.find("%s"), 2, Megabytes(FLimit));
  throw EMemoryBudgetExceeded(message);
}

}  // namespace orvix
