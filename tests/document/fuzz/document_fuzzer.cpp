// libFuzzer target: arbitrary bytes as an inflated packed map and as a zlib
// stream, read whole and layer by layer, as a full-text record and as the
// map's coordinate system record. Any outcome but an EOrvixError (or
// a clean load) is a fault. A small budget, and a cap on the layers passed
// on, stop decompression bombs (which the format allows) early, so that
// fuzzing spends its time on the parsing rather than on inflating them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/errors.h"
#include "base/memory_stream.h"
#include "document/full_texts.h"
#include "document/map_crs_record.h"
#include "document/map_viewer_data.h"
#include "document/shape_record.h"

namespace {

constexpr size_t kFuzzBudget = size_t(2) << 20;
constexpr size_t kFuzzLayers = 1000;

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
    size_t layers = 0;
    doc.LayerSink = [&](const orvix::TMapViewerLayer& layer) {
      names += layer.Name.size();
      if (++layers > kFuzzLayers) throw orvix::EMemoryBudgetExceeded("enough layers");
    };
    orvix::TMemoryViewStream packed(bytes);
    doc.LoadFromStream(packed);
  });
  // Shape records alone, into a heap without a budget: the path that reads
  // large arrays through bounded staging buffers.
  try {
    orvix::TMemoryViewStream shapes(bytes);
    orvix::TLocalHeap heap;
    for (int i = 0; i < 64 && orvix::ReadShape(shapes, &heap); ++i) {
    }
  } catch (const orvix::EOrvixError&) {
  }
  // The same bytes as a full-text record of a map of three layers: refused
  // or read, never thrown; every text it names can be looked up.
  constexpr int kObjectCounts[] = {3, 0, 100};
  if (const auto texts = orvix::TFullTexts::Parse(std::string(bytes.begin(), bytes.end()), kObjectCounts))
    for (const orvix::TTextKey& key : texts->Keys())
      if (!texts->Find(key)) __builtin_trap();
  // The coordinate system record beside the map: refused or taken, never more.
  orvix::ParseMapCrs(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
