#pragma once
// One-shot inflation of a zlib stream that lies wholly in memory, about
// twice as fast as zlib's streaming inflate.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace orvix {

// The inflated bytes of a zlib stream and the compressed length it took.
struct TInflatedBytes {
  std::unique_ptr<uint8_t[]> Bytes;
  size_t Size = 0;
  size_t Consumed = 0;
  std::span<const uint8_t> View() const { return {Bytes.get(), Size}; }
};

// Inflates the zlib stream at the start of `packed`. None, leaving the caller
// to stream with zlib, when the data is damaged or would inflate beyond
// `maxRatio` times its compressed size (streaming needs no buffer for all of
// it, so very compressible data is better read that way).
std::optional<TInflatedBytes> InflateWhole(std::span<const uint8_t> packed, size_t maxRatio = 16);

}  // namespace orvix
