#include "tools/orvix/map_compression.h"

#include <libdeflate.h>

#include <memory>
#include <stdexcept>

#include "document/memory_stream.h"

namespace orvix::tool {
namespace {

struct TFreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::vector<uint8_t> CompressMap(const TMapViewerData& document, int level) {
  std::vector<uint8_t> packed;
  {
    TMemoryStream content;
    document.WriteContent(content);
    const std::unique_ptr<libdeflate_compressor, TFreeCompressor> compressor(libdeflate_alloc_compressor(level));
    if (!compressor) throw std::bad_alloc();
    const std::vector<uint8_t>& bytes = content.Bytes();
    packed.resize(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()));
    packed.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(), packed.data(), packed.size()));
  }
  packed.shrink_to_fit();
  return packed;
}

}  // namespace orvix::tool
