#pragma once
// One-shot inflation of a zlib stream that lies wholly in memory, about
// twice as fast as zlib's streaming inflate.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/stream.h"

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

// Reads inflated bytes once from start to end, giving the pages it has read
// past back to the system, so that a document being built from them does not
// hold both the whole inflated stream and itself.
class TInflatedStream : public TStream {
public:
  explicit TInflatedStream(TInflatedBytes& bytes) : FBytes(bytes) {}
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }
  std::span<const uint8_t> UnreadBytes() const override { return FBytes.View().subspan(FPosition); }
  void Consume(size_t count) override;

private:
  void ReleaseRead();
  TInflatedBytes& FBytes;
  size_t FPosition = 0;
  size_t FReleased = 0;  // bytes from the start already given back
};

}  // namespace orvix
