// Generalisation of Natural Earth areas with shared borders kept: vertices
// before and after and the time, at tolerances in degrees from about a
// pixel of a close view to one of a world view.
//
// The data folder is ORVIX_VECTOR_DATA, or the shared one beside the work tree.

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tools/orvix/generalise.h"
#include "tools/orvix/ogr_shapes.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;

fs::path DataFolder() {
  if (const char* d = std::getenv("ORVIX_VECTOR_DATA")) return d;
  return fs::path(ORVIX_SOURCE_DIR) / "../shared/data/vector";
}

// Countries and states (provinces) at 1:50m, two layers whose shared
// borders are generalised together, and the lakes at 1:10m (the largest
// polygon set there).
struct TAreas {
  TLocalHeap Heap;
  std::vector<std::vector<const TShapeRecord*>> Layers;
  size_t Vertices = 0;

  TAreas() {
    GDALAllRegister();
    for (const char* name : {"countries_50m.geojson", "states_50m.geojson", "lakes_10m.geojson"}) {
      const fs::path file = DataFolder() / "naturalearth_ru" / name;
      GDALDatasetUniquePtr data(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
      if (!data) continue;
      std::vector<TShapeRecord*> shapes;
      for (const auto& feature : *data->GetLayer(0))
        if (const OGRGeometry* g = feature->GetGeometryRef()) AddShapes(*g, Heap, shapes);
      Layers.emplace_back(shapes.begin(), shapes.end());
    }
    for (const auto& layer : Layers)
      for (const TShapeRecord* s : layer)
        if (const TPolyShape* p = AsPolyShape(s)) Vertices += size_t(p->NumPoints);
  }
};

const TAreas& Areas() {
  static const TAreas areas;
  return areas;
}

size_t VerticesOf(const std::vector<std::vector<TShapeRecord*>>& layers) {
  size_t n = 0;
  for (const auto& layer : layers)
    for (const TShapeRecord* s : layer)
      if (const TPolyShape* p = AsPolyShape(s)) n += size_t(p->NumPoints);
  return n;
}

// Tolerance in 1/10000 degree.
void BM_GeneraliseOnce(benchmark::State& state) {
  const TAreas& areas = Areas();
  if (areas.Layers.empty()) return state.SkipWithError("no Natural Earth data");
  const double tolerance = double(state.range(0)) / 10000;
  size_t out = 0;
  for (auto _ : state) {
    TLocalHeap heap;
    out = VerticesOf(GeneraliseShapes(areas.Layers, tolerance, heap));
  }
  state.counters["vertices_in"] = double(areas.Vertices);
  state.counters["vertices_out"] = double(out);
  state.counters["kept_share"] = double(out) / double(areas.Vertices);
}
BENCHMARK(BM_GeneraliseOnce)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The topology found once, then one tolerance after another (one per band).
void BM_TopologyThenTolerances(benchmark::State& state) {
  const TAreas& areas = Areas();
  if (areas.Layers.empty()) return state.SkipWithError("no Natural Earth data");
  for (auto _ : state) {
    const TSharedBorders borders(areas.Layers, 0.001 / 16);
    for (double tolerance : {0.001, 0.005, 0.02, 0.1}) {
      TLocalHeap heap;
      benchmark::DoNotOptimize(borders.Generalise(tolerance, heap));
    }
    state.counters["arc_vertices"] = double(borders.ArcVertexCount());
  }
  state.counters["vertices_in"] = double(areas.Vertices);
}
BENCHMARK(BM_TopologyThenTolerances)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix::tool
