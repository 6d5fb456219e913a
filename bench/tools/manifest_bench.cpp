// Reading a manifest of many layers: the time must grow with the number of
// layers, not with its square (the JSON parser's callback form once made a
// million layers take two minutes).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/map_viewer_data.h"
#include "tools/orvix/manifest.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;

void BM_ManifestOfEmptyLayers(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / ("orvix_manifest_bench_" + std::to_string(state.range(0)) + ".json");
  {
    std::ofstream out(file);
    out << "{\"layers\": [";
    for (int64_t i = 0; i < state.range(0); ++i) out << (i ? ", {}" : "{}");
    out << "]}";
  }
  for (auto _ : state) {
    TMapViewerData document;
    std::vector<std::string> warnings;
    LoadManifest(file, document, warnings);
    benchmark::DoNotOptimize(document.LayerCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove(file);
}
BENCHMARK(BM_ManifestOfEmptyLayers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix::tool
