#pragma once
// A memory budget for reading one document: every piece the reader keeps is
// charged against it, so a small stream that inflates to millions of
// elements stops with a clear message instead of exhausting the machine.

#include <cstddef>
#include <cstdint>

namespace orvix {

// The budget used when none is set: a quarter of the machine's physical
// memory, or ORVIX_MEMORY_BUDGET_MB from the environment when that is set.
size_t DefaultReadBudget();

class TReadBudget {
public:
  explicit TReadBudget(size_t limit) : FLimit(limit) {}

  // Counts `bytes` as kept; throws EMemoryBudgetExceeded (nothing counted)
  // when that would pass the limit.
  void Charge(size_t bytes);
  // Throws as Charge would, but counts nothing: for transient buffers.
  void CheckRoom(size_t bytes) const;

  size_t Limit() const { return FLimit; }
  size_t Used() const { return FUsed; }
  size_t Remaining() const { return FLimit - FUsed; }
  // Throws EMemoryBudgetExceeded.
  [[noreturn]] void Exceeded() const;

private:
  size_t FLimit;
  size_t FUsed = 0;
};

// Charge on a budget that may be absent (unlimited).
inline void ChargeBudget(TReadBudget* budget, size_t bytes) {
  if (budget) budget->Charge(bytes);
}

}  // namespace orvix
