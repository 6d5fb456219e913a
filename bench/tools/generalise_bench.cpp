// Generalisation of Natural Earth areas with shared borders kept: vertices
// before and after and the time, at tolerances in degrees from about a
// pixel of a close view to one of a world view.
//
// The data folder is ORVIX_VECTOR_DATA, or the shared one beside the work tree.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>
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
  std::vector<std::unique_ptr<OGRGeometry>> Geometries;  // of the first layer, for GDAL's own simplification
  size_t Vertices = 0;

  TAreas() {
    GDALAllRegister();
    for (const char* name : {"countries_50m.geojson", "states_50m.geojson", "lakes_10m.geojson"}) {
      const fs::path file = DataFolder() / "naturalearth_ru" / name;
      GDALDatasetUniquePtr data(GDALDataset::Open(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
      if (!data) continue;
      std::vector<TShapeRecord*> shapes;
      for (const auto& feature : *data->GetLayer(0))
        if (const OGRGeometry* g = feature->GetGeometryRef()) {
          AddShapes(*g, Heap, shapes);
          if (Layers.empty()) Geometries.emplace_back(g->clone());
        }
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

// Pairs of segments of one layer that cross (touching ends aside), found
// through a grid of cells; layers of different sources cross one another
// anyway.
template <class Shape>
size_t Crossings(const std::vector<Shape*>& layer, double cell) {
  struct TSegment {
    TFlatPoint A, B;
  };
  std::vector<TSegment> segments;
  for (const TShapeRecord* s : layer) {
      const TPolyShape* p = AsPolyShape(s);
      if (!p) continue;
      const bool ring = IsPolygonKind(p->Kind());
      int32_t at = 0;
      for (int32_t k = 0; k < p->NumParts; at += p->Parts[k++])
        for (int32_t i = 0; i + (ring ? 0 : 1) < p->Parts[k]; ++i)
          segments.push_back({p->Points[at + i], p->Points[at + (i + 1) % p->Parts[k]]});
    }
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
  auto key = [&](double x, double y) { return uint64_t(int64_t(std::floor(x / cell)) & 0xFFFFFFFF) << 32 | uint64_t(int64_t(std::floor(y / cell)) & 0xFFFFFFFF); };
  auto cross = [](const TSegment& s, const TSegment& t) {
    auto side = [](TFlatPoint a, TFlatPoint b, TFlatPoint c) { return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X); };
    if (s.A == t.A || s.A == t.B || s.B == t.A || s.B == t.B) return false;
    const double d1 = side(s.A, s.B, t.A), d2 = side(s.A, s.B, t.B), d3 = side(t.A, t.B, s.A), d4 = side(t.A, t.B, s.B);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
  };
  size_t crossings = 0;
  for (uint32_t i = 0; i < segments.size(); ++i) {
    const TSegment& s = segments[i];
    std::vector<uint32_t> seen;
    for (double x = std::floor(std::min(s.A.X, s.B.X) / cell); x <= std::floor(std::max(s.A.X, s.B.X) / cell); ++x)
      for (double y = std::floor(std::min(s.A.Y, s.B.Y) / cell); y <= std::floor(std::max(s.A.Y, s.B.Y) / cell); ++y) {
        std::vector<uint32_t>& in = cells[key(x * cell, y * cell)];
        for (uint32_t j : in)
          if (std::find(seen.begin(), seen.end(), j) == seen.end() && cross(s, segments[j])) ++crossings, seen.push_back(j);
        in.push_back(i);
      }
  }
  return crossings;
}

// Tolerance in 1/10000 degree.
void BM_GeneraliseOnce(benchmark::State& state) {
  const TAreas& areas = Areas();
  if (areas.Layers.empty()) return state.SkipWithError("no Natural Earth data");
  const double tolerance = double(state.range(0)) / 10000;
  size_t out = 0, crossings = 0;
  for (auto _ : state) {
    TLocalHeap heap;
    const auto layers = GeneraliseShapes(areas.Layers, tolerance, heap);
    out = VerticesOf(layers);
    state.PauseTiming();
    crossings = 0;
    for (const auto& layer : layers) crossings += Crossings(layer, 0.5);
    state.ResumeTiming();
  }
  size_t before = 0;
  for (const auto& layer : areas.Layers) before += Crossings(layer, 0.5);
  state.counters["crossings_in"] = double(before);
  state.counters["crossings_out"] = double(crossings);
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

// Length of the edges that two or more shapes draw: a border simplified
// apart for each of its two shapes no longer counts.
double SharedLength(const std::vector<const TShapeRecord*>& shapes) {
  std::map<std::pair<std::pair<double, double>, std::pair<double, double>>, int> uses;
  for (const TShapeRecord* s : shapes) {
    const TPolyShape* p = AsPolyShape(s);
    if (!p) continue;
    int32_t at = 0;
    for (int32_t k = 0; k < p->NumParts; at += p->Parts[k++])
      for (int32_t i = 0; i < p->Parts[k]; ++i) {
        const TFlatPoint a = p->Points[at + i], b = p->Points[at + (i + 1) % p->Parts[k]];
        const std::pair pa{a.X, a.Y}, pb{b.X, b.Y};
        if (pa != pb) ++uses[{std::min(pa, pb), std::max(pa, pb)}];
      }
  }
  double shared = 0;
  for (const auto& [e, n] : uses)
    if (n > 1) shared += std::hypot(e.first.first - e.second.first, e.first.second - e.second.second);
  return shared;
}

// The countries alone, by GDAL's topology-keeping simplification of each
// geometry and by the shared arcs: time, vertices, and the length of shared
// borders against the input's.
void BM_CountriesAgainstGdal(benchmark::State& state) {
  const TAreas& areas = Areas();
  if (areas.Layers.empty()) return state.SkipWithError("no Natural Earth data");
  const double tolerance = double(state.range(1)) / 10000;
  std::vector<const TShapeRecord*> out;
  TLocalHeap heap;
  for (auto _ : state) {
    heap.Clear();
    out.clear();
    if (state.range(0) == 0) {
      std::vector<TShapeRecord*> shapes;
      for (const auto& g : areas.Geometries)
        if (const std::unique_ptr<OGRGeometry> simple(g->SimplifyPreserveTopology(tolerance)); simple)
          AddShapes(*simple, heap, shapes);
      out.assign(shapes.begin(), shapes.end());
    } else {
      const auto layers = GeneraliseShapes({areas.Layers[0]}, tolerance, heap);
      out.assign(layers[0].begin(), layers[0].end());
    }
  }
  size_t vertices = 0;
  for (const TShapeRecord* s : out)
    if (const TPolyShape* p = AsPolyShape(s)) vertices += size_t(p->NumPoints);
  state.SetLabel(state.range(0) == 0 ? "gdal" : "shared arcs");
  state.counters["vertices_out"] = double(vertices);
  state.counters["shared_vs_input"] = SharedLength(out) / SharedLength(areas.Layers[0]);
}
BENCHMARK(BM_CountriesAgainstGdal)->Args({0, 200})->Args({1, 200})->Args({0, 1000})->Args({1, 1000})->Unit(benchmark::kMillisecond);

// A million vertices: a 200 x 200 grid of cells whose borders wiggle, each
// border drawn by its two cells; the peak memory of the process after it.
void BM_MillionVertexGrid(benchmark::State& state) {
  constexpr int n = 200, wiggles = 6;
  TLocalHeap in;
  std::vector<const TShapeRecord*> cells;
  auto corner = [](int i, int j) { return TFlatPoint{i * 100.0, j * 100.0}; };
  // The border from corner a to corner b, the same points whichever cell asks.
  auto border = [&](int i0, int j0, int i1, int j1, std::vector<TFlatPoint>& ring) {
    const bool flip = std::pair{i0, j0} > std::pair{i1, j1};
    if (flip) std::swap(i0, i1), std::swap(j0, j1);
    const TFlatPoint a = corner(i0, j0), b = corner(i1, j1);
    std::vector<TFlatPoint> chain{a};
    for (int k = 1; k <= wiggles; ++k) {
      const double t = double(k) / (wiggles + 1), d = std::sin(i0 * 7.0 + j0 * 3.0 + k) * 2;
      chain.push_back({a.X + t * (b.X - a.X) + (a.Y != b.Y ? d : 0), a.Y + t * (b.Y - a.Y) + (a.X != b.X ? d : 0)});
    }
    chain.push_back(b);
    if (flip) std::reverse(chain.begin(), chain.end());
    ring.insert(ring.end(), chain.begin(), chain.end() - 1);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      std::vector<TFlatPoint> ring;
      border(i, j, i + 1, j, ring), border(i + 1, j, i + 1, j + 1, ring);
      border(i + 1, j + 1, i, j + 1, ring), border(i, j + 1, i, j, ring);
      TPolyShape* cell = NewPolygonShape(&in, int32_t(ring.size()), 1);
      std::copy(ring.begin(), ring.end(), cell->Points);
      cells.push_back(cell);
    }
  size_t vertices = 0, out = 0;
  for (const TShapeRecord* c : cells) vertices += size_t(AsPolyShape(c)->NumPoints);
  for (auto _ : state) {
    TLocalHeap heap;
    out = VerticesOf(GeneraliseShapes({cells}, 3, heap));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["vertices_in"] = double(vertices);
  state.counters["vertices_out"] = double(out);
  state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_MillionVertexGrid)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orvix::tool
