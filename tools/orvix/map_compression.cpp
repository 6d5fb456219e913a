/*
 * Serialises a document into one memory buffer and packs that buffer as a zlib stream. Content
 * runs the document's writer twice, first into a stream that only counts and then into one that
 * stores, and Compress works on the finished bytes. The two entry points differ only in whether
 * the document's layers are dropped between these steps.
 */
#include "tools/orvix/map_compression.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

#include "document/stream.h"

namespace orvix::tool {
namespace {

struct TFreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Measures what a document writes, so that its bytes get one exact buffer
// instead of a growing one that may hold twice as much.
class TCountingStream : public TStream {
public:
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t count) override { return Size += count, count; }
  size_t Size = 0;
};

class TAppendingStream : public TStream {
public:
  explicit TAppendingStream(std::vector<uint8_t>& bytes) : FBytes(bytes) {}
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* buffer, size_t count) override {
    const auto* b = static_cast<const uint8_t*>(buffer);
    FBytes.insert(FBytes.end(), b, b + count);
    return count;
  }

private:
  std::vector<uint8_t>& FBytes;
};

std::vector<uint8_t> Content(const TMapViewerData& document) {
  TCountingStream counter;
  document.WriteContent(counter);
  std::vector<uint8_t> bytes;
  // The reservation is exact as long as both passes write the same bytes; a longer second pass
  // would still be stored, at the cost of a reallocation.
  bytes.reserve(counter.Size);
  TAppendingStream content(bytes);
  document.WriteContent(content);
  return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes, int level) {
  const std::unique_ptr<libdeflate_compressor, TFreeCompressor> compressor(libdeflate_alloc_compressor(level));
  // libdeflate returns null for a level outside its range as well as for lack of memory, so both
  // end as bad_alloc.
  if (!compressor) throw std::bad_alloc();
  // The bound covers the worst case for this input size, so the compressor cannot run out of room;
  // the resize then cuts the buffer to the length really used.
  std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()));
  packed.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(), packed.data(), packed.size()));
  return packed;
}

}  // namespace

std::vector<uint8_t> CompressMap(const TMapViewerData& document, int level) { return Compress(Content(document), level); }

std::vector<uint8_t> CompressMapAndClear(TMapViewerData& document, int level) {
  const std::vector<uint8_t> bytes = Content(document);
  document.ClearLayers();
  return Compress(bytes, level);
}

}  // namespace orvix::tool
