#pragma once
// A block allocator that owns many small records and frees them all at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/read_budget.h"

namespace orvix {

// Hands out zero-filled pieces of 8192-byte blocks (larger requests get a
// block of their own, rounded up to 4096). Pieces are never freed one by one;
// Clear (or destruction) frees everything. Unlike a plain bump allocator every
// piece starts on an 8-byte boundary, so records with doubles and pointers
// can live in it without unaligned access.
class TLocalHeap {
public:
  struct TFree {
    void operator()(void* p) const;
  };
  struct TBlock {
    size_t Size = 0;  // bytes in the block
    size_t Used = 0;  // bytes handed out from its start
    std::unique_ptr<std::byte, TFree> Memory;
  };

  static constexpr size_t kDefaultBlockSize = 8192;
  static constexpr size_t kAlignment = 8;

  TLocalHeap() = default;
  TLocalHeap(const TLocalHeap&) = delete;
  TLocalHeap& operator=(const TLocalHeap&) = delete;

  // `size` zero bytes owned by the heap, or null for a size of 0 or less.
  void* Alloc(ptrdiff_t size);
  // Frees every block; every piece obtained so far becomes invalid.
  void Clear();

  const std::vector<TBlock>& Blocks() const { return FBlocks; }
  size_t BlockSize = kDefaultBlockSize;
  // When set, every new block is charged to it (the reader's memory budget).
  TReadBudget* Budget = nullptr;

private:
  std::vector<TBlock> FBlocks;
};

// Alloc on a heap, or with no heap (null) from the general memory manager:
// the caller then owns the zero-filled memory and frees it with std::free.
void* HeapAlloc(TLocalHeap* heap, ptrdiff_t size);

}  // namespace orvix
