// libFuzzer target: arbitrary bytes as an inflated packed map and as a zlib
// stream, read whole and layer by layer. Any outcome but an EOrvixError (or
// a clean load) is a fault. The budget keeps decompression bombs, which the
// format allows, from being reported as excessive allocation.

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/errors.h"
#include "document/map_viewer_data.h"
#include "document/memory_stream.h"

namespace {

constexpr size_t kFuzzBudget = size_t(256) << 20;

template <class Load>
void Try(Load load) {
  try {
    orvix::TMapViewerData doc;
    doc.MemoryBudget = kFuzzBudget;
    load(doc);
  } catch (const orvix::EOrvixError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Try([&](orvix::TMapViewerData& doc) {
    orvix::TMemoryViewStream content(bytes);
    doc.ReadContent(content);
  });
  Try([&](orvix::TMapViewerData& doc) {
    orvix::TMemoryViewStream packed(bytes);
    doc.LoadFromStream(packed);
  });
  Try([&](orvix::TMapViewerData& doc) {
    size_t names = 0;
    doc.LayerSink = [&names](const orvix::TMapViewerLayer& layer) { names += layer.Name.size(); };
    orvix::TMemoryViewStream packed(bytes);
    doc.LoadFromStream(packed);
  });
  return 0;
}
