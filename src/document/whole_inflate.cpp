#include "document/whole_inflate.h"

#include <algorithm>
#include <cstring>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <libdeflate.h>

namespace orvix {
namespace {

struct TFreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Packed maps are mostly coordinates, which deflate shrinks two to four
// times; the first guess covers that and later ones double.
constexpr size_t kFirstGuessRatio = 4;
constexpr size_t kMinGuess = 64 << 10;

}  // namespace

std::optional<TInflatedBytes> InflateWhole(std::span<const uint8_t> packed, size_t maxRatio) {
  std::unique_ptr<libdeflate_decompressor, TFreeDecompressor> d(libdeflate_alloc_decompressor());
  if (!d || packed.empty()) return std::nullopt;
  const size_t cap = packed.size() * maxRatio + kMinGuess;
  size_t guess = std::min(cap, std::max(kMinGuess, packed.size() * kFirstGuessRatio));
  for (;;) {
    // Not zero-filled: the decompressor writes every byte that is kept.
    TInflatedBytes result{std::unique_ptr<uint8_t[]>(new uint8_t[guess]), 0, 0};
    const libdeflate_result r = libdeflate_zlib_decompress_ex(d.get(), packed.data(), packed.size(), result.Bytes.get(),
                                                              guess, &result.Consumed, &result.Size);
    if (r == LIBDEFLATE_SUCCESS) return result;
    if (r != LIBDEFLATE_INSUFFICIENT_SPACE || guess == cap) return std::nullopt;
    guess = std::min(cap, guess * 2);
  }
}

size_t TInflatedStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, FBytes.Size - FPosition);
  if (n > 0) std::memcpy(buffer, FBytes.Bytes.get() + FPosition, n);
  FPosition += n;
  ReleaseRead();
  return n;
}

void TInflatedStream::Consume(size_t count) {
  FPosition += std::min(count, FBytes.Size - FPosition);
  ReleaseRead();
}

void TInflatedStream::ReleaseRead() {
#if defined(__unix__)
  // In steps of a few megabytes: one system call per step.
  constexpr size_t kStep = size_t(4) << 20;
  if (FPosition - FReleased < kStep) return;
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<uintptr_t>(FBytes.Bytes.get());
  const uintptr_t from = (base + FReleased + page - 1) / page * page, to = (base + FPosition) / page * page;
  // Read-past bytes are never read again; the pages come back zeroed if they were.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  FReleased = FPosition;
#endif
}

}  // namespace orvix
