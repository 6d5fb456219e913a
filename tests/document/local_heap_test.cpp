/*
 * Pins down how the heap hands out pieces from its blocks: block sizes, alignment, zeroing and
 * when a new block is started. Blocks() exposes Size and Used, so the tests can follow each Alloc
 * through the bookkeeping as well as the returned pointer.
 */
#include "document/local_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace orvix {
namespace {

bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

TEST(LocalHeap, BlockSizes) {
  TLocalHeap heap;
  ASSERT_NE(heap.Alloc(8192), nullptr);
  ASSERT_EQ(heap.Blocks().size(), 1u);
  EXPECT_EQ(heap.Blocks()[0].Size, 8192u);
  heap.Alloc(1);
  ASSERT_EQ(heap.Blocks().size(), 2u);
  EXPECT_EQ(heap.Blocks()[1].Size, 8192u);
  // One byte over 8192 gives a block of 12288, the next multiple of 4096, while Used counts only
  // the 8193 bytes asked for.
  heap.Alloc(8193);
  ASSERT_EQ(heap.Blocks().size(), 3u);
  EXPECT_EQ(heap.Blocks()[2].Size, 12288u);
  EXPECT_EQ(heap.Blocks()[2].Used, 8193u);
}

TEST(LocalHeap, ZeroAndNegativeSizesGiveNull) {
  TLocalHeap heap;
  EXPECT_EQ(heap.Alloc(0), nullptr);
  EXPECT_EQ(heap.Alloc(-4), nullptr);
  EXPECT_TRUE(heap.Blocks().empty());
}

TEST(LocalHeap, PiecesAreAlignedZeroedAndDisjoint) {
  TLocalHeap heap;
  char* a = static_cast<char*>(heap.Alloc(3));
  char* b = static_cast<char*>(heap.Alloc(13));
  char* c = static_cast<char*>(heap.Alloc(8));
  for (char* p : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % TLocalHeap::kAlignment, 0u);
  // Each piece starts at the next multiple of 8: 3 bytes end at 3, so b starts at 8 and ends at
  // 21, and c runs from 24 to 32, the final Used.
  EXPECT_EQ(b - a, 8);
  EXPECT_EQ(c - b, 16);
  EXPECT_TRUE(AllZero(a, 3) && AllZero(b, 13) && AllZero(c, 8));
  std::memset(b, 0xFF, 13);
  EXPECT_TRUE(AllZero(a, 3) && AllZero(c, 8));
  EXPECT_EQ(heap.Blocks().size(), 1u);
  EXPECT_EQ(heap.Blocks()[0].Used, 32u);
}

TEST(LocalHeap, OlderBlocksAreNotRevisitedAndClearEmpties) {
  TLocalHeap heap;
  heap.Alloc(8000);
  heap.Alloc(500);   // does not fit: second block
  heap.Alloc(100);   // fits the second block, although the first has room
  ASSERT_EQ(heap.Blocks().size(), 2u);
  EXPECT_EQ(heap.Blocks()[0].Used, 8000u);
  heap.Clear();
  EXPECT_TRUE(heap.Blocks().empty());
}

TEST(LocalHeap, NoHeapTakesFromTheMemoryManager) {
  void* p = HeapAlloc(nullptr, 40);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 40));
  // Without a heap the piece belongs to the caller and has to be released with free.
  std::free(p);
  EXPECT_EQ(HeapAlloc(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace orvix
