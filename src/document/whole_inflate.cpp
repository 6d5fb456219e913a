#include "document/whole_inflate.h"

#include <algorithm>
#include <cstring>

#include "base/platform.h"

#if ORVIX_HAVE_LIBDEFLATE
#include <libdeflate.h>
#else
#include <zlib.h>
#endif

namespace orvix {
namespace {

// Packed maps are mostly coordinates, which deflate shrinks two to four
// times; the first guess covers that and later ones double.
constexpr size_t kFirstGuessRatio = 4;
constexpr size_t kMinGuess = 64 << 10;

#if ORVIX_HAVE_LIBDEFLATE

struct TFreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

std::optional<TInflatedBytes> Inflate(std::span<const uint8_t> packed, size_t guess, size_t cap) {
  std::unique_ptr<libdeflate_decompressor, TFreeDecompressor> d(libdeflate_alloc_decompressor());
  if (!d) return std::nullopt;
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

#else

// zlib alone: the buffer grows, inflating carries on into the larger one.
std::optional<TInflatedBytes> Inflate(std::span<const uint8_t> packed, size_t guess, size_t cap) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  TInflatedBytes result{std::unique_ptr<uint8_t[]>(new uint8_t[guess]), 0, 0};
  size_t capacity = guess;
  int r;
  for (;;) {
    // zlib counts in 32 bits: both sides go in steps of at most that.
    z.next_in = const_cast<Bytef*>(packed.data() + result.Consumed);
    z.avail_in = uInt(std::min<size_t>(packed.size() - result.Consumed, UINT32_MAX));
    z.next_out = result.Bytes.get() + result.Size;
    z.avail_out = uInt(std::min<size_t>(capacity - result.Size, UINT32_MAX));
    const uInt inBefore = z.avail_in, outBefore = z.avail_out;
    r = inflate(&z, Z_NO_FLUSH);
    result.Consumed += inBefore - z.avail_in;
    result.Size += outBefore - z.avail_out;
    if (r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR)) break;
    if (result.Size < capacity) {
      if (result.Consumed == packed.size()) break;  // cut short
      continue;
    }
    if (capacity == cap) break;
    capacity = std::min(cap, capacity * 2);
    std::unique_ptr<uint8_t[]> larger(new uint8_t[capacity]);
    std::memcpy(larger.get(), result.Bytes.get(), result.Size);
    result.Bytes = std::move(larger);
  }
  inflateEnd(&z);
  if (r != Z_STREAM_END) return std::nullopt;
  return result;
}

#endif

}  // namespace

std::optional<TInflatedBytes> InflateWhole(std::span<const uint8_t> packed, size_t maxRatio) {
  if (packed.empty()) return std::nullopt;
  const size_t cap = packed.size() * maxRatio + kMinGuess;
  return Inflate(packed, std::min(cap, std::max(kMinGuess, packed.size() * kFirstGuessRatio)), cap);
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
  // In steps of a few megabytes: one system call per step.
  constexpr size_t kStep = size_t(4) << 20;
  if (FPosition - FReleased < kStep) return;
  // Read-past bytes are never read again.
  DiscardReadMemory(FBytes.Bytes.get() + FReleased, FPosition - FReleased);
  FReleased = FPosition;
}

}  // namespace orvix
