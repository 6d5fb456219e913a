// Object lookup speed: the linear scan against the spatial index on layers of
// 10^4, 10^5 and 10^6 mixed polygons and polylines, with the index's build
// time and memory. Scan and index run in the same process so that their
// ratio does not depend on the machine's load.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "document/local_heap.h"
#include "document/object_index.h"
#include "document/object_lookup.h"
#include "document/shape_record.h"

namespace orvix {
namespace {

constexpr double kExtent = 100000;  // map side in flat units
constexpr int kQueries = 1024;

// A layer of star-shaped polygons and wandering polylines of 8 to 20
// vertices, spread evenly so that the map's coverage does not depend on the
// count, with queries at random points and a tolerance of a fifth of a
// typical object's size (ten pixels at a scale where objects are 50 pixels).
struct TBenchLayer {
  explicit TBenchLayer(int count) {
    std::mt19937 random{uint32_t(count)};
    std::uniform_real_distribution<double> where(0, kExtent), unit(0, 1);
    std::uniform_int_distribution<int> vertices(8, 20);
    const double size = kExtent / std::sqrt(double(count));
    Tolerance = size / 5;
    Objects.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const int n = vertices(random);
      const bool polygon = i % 2 == 0;
      TShapeRecord* shape = NewShape(&Heap, n, 1, polygon ? skPolygon : skPolyLine);
      TFlatPoint* points = AsPolyShape(shape)->Points;
      const TFlatPoint c{where(random), where(random)};
      for (int k = 0; k < n; ++k) {
        if (polygon) {
          const double a = 2 * 3.141592653589793 * k / n, r = size / 2 * (0.5 + unit(random) / 2);
          points[k] = {c.X + r * std::cos(a), c.Y + r * std::sin(a)};
        } else {
          points[k] = {c.X + size * (unit(random) - 0.5), c.Y + size * (unit(random) - 0.5)};
        }
      }
      Objects.push_back(shape);
    }
    for (int q = 0; q < kQueries; ++q) Queries.push_back({where(random), where(random)});
  }
  TLocalHeap Heap;
  std::vector<TShapeRecord*> Objects;
  std::vector<TFlatPoint> Queries;
  double Tolerance = 0;
};

// Layers are expensive to make: one per count for the whole run.
const TBenchLayer& Layer(int count) {
  static std::map<int, std::unique_ptr<TBenchLayer>> layers;
  std::unique_ptr<TBenchLayer>& layer = layers[count];
  if (!layer) layer = std::make_unique<TBenchLayer>(count);
  return *layer;
}

const TObjectIndex& Index(int count) {
  static std::map<int, std::unique_ptr<TObjectIndex>> indexes;
  std::unique_ptr<TObjectIndex>& index = indexes[count];
  if (!index) index = std::make_unique<TObjectIndex>(Layer(count).Objects);
  return *index;
}

void BM_ScanQuery(benchmark::State& state) {
  const TBenchLayer& layer = Layer(int(state.range(0)));
  size_t q = 0, found = 0;
  for (auto _ : state) {
    const TObjectHit hit = FindNearestObjectByScan(layer.Objects, layer.Queries[q++ % kQueries], layer.Tolerance);
    found += hit.Found();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = double(found) / double(state.iterations());
}

void BM_IndexQuery(benchmark::State& state) {
  const TBenchLayer& layer = Layer(int(state.range(0)));
  const TObjectIndex& index = Index(int(state.range(0)));
  size_t q = 0, found = 0;
  for (auto _ : state) {
    const TObjectHit hit = index.FindNearest(layer.Objects, layer.Queries[q++ % kQueries], layer.Tolerance);
    found += hit.Found();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = double(found) / double(state.iterations());
}

void BM_IndexBuild(benchmark::State& state) {
  const TBenchLayer& layer = Layer(int(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    const TObjectIndex index(layer.Objects);
    bytes = index.MemoryBytes();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_per_object"] = double(bytes) / double(layer.Objects.size());
}

BENCHMARK(BM_ScanQuery)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexQuery)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvix
