#include "document/whole_inflate.h"

#include <libdeflate.h>

#include <algorithm>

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

}  // namespace orvix
