#include "document/local_heap.h"

#include <cstdlib>
#include <new>

namespace orvix {
namespace {

size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

}  // namespace

void* TLocalHeap::Alloc(ptrdiff_t size) {
  if (size <= 0) return nullptr;
  const size_t n = size_t(size);
  if (!FBlocks.empty()) {
    TBlock& last = FBlocks.back();
    const size_t start = RoundUp(last.Used, kAlignment);
    if (start <= last.Size && n <= last.Size - start) {
      last.Used = start + n;
      return last.Memory.get() + start;
    }
  }
  const size_t blockSize = n <= BlockSize ? BlockSize : RoundUp(n, 4096);
  ChargeBudget(Budget, blockSize + sizeof(TBlock));
  // calloc: memory fresh from the system is known to be zero and is not
  // cleared a second time; its alignment covers the 8 bytes of the pieces.
  std::unique_ptr<std::byte, TFree> memory(static_cast<std::byte*>(std::calloc(blockSize, 1)));
  if (!memory) throw std::bad_alloc();
  FBlocks.push_back(TBlock{blockSize, n, std::move(memory)});
  return FBlocks.back().Memory.get();
}

void TLocalHeap::TFree::operator()(void* p) const { std::free(p); }

void TLocalHeap::Clear() { FBlocks.clear(); }

void* HeapAlloc(TLocalHeap* heap, ptrdiff_t size) {
  if (heap) return heap->Alloc(size);
  if (size <= 0) return nullptr;
  void* p = std::calloc(size_t(size), 1);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace orvix
