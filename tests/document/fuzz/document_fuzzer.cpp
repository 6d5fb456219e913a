// libFuzzer target: arbitrary bytes as an inflated packed map and as a zlib
// stream. Any outcome but an EOrvixError (or a clean load) is a fault.

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/errors.h"
#include "document/map_viewer_data.h"
#include "document/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    orvix::TMemoryViewStream content(bytes);
    orvix::TMapViewerData doc;
    doc.ReadContent(content);
  } catch (const orvix::EOrvixError&) {
  }
  try {
    orvix::TMemoryViewStream packed(bytes);
    orvix::TMapViewerData doc;
    doc.LoadFromStream(packed);
  } catch (const orvix::EOrvixError&) {
  }
  return 0;
}
