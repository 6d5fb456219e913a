// Loading a large packed map compared with plain zlib inflate of the same
// stream, measured side by side in one run: streamed through zlib, and from
// memory (the resource is mapped) through libdeflate.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "tests/support/opaque_stream.h"

namespace orvix {
namespace {

// About 150 MB inflated: 300 000 objects in three layers, mostly polygons and
// polylines of 4 to 60 points, with texts, as exported maps are.
std::vector<uint8_t> MakeLargeMap() {
  TMapViewerData doc;
  doc.SetLayerCount(3);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> step(-0.01, 0.01);
  std::uniform_int_distribution<int> points(4, 60);
  const char* texts[] = {"\xcc\xee\xf1\xea\xe2\xe0", "\xd0\xe5\xea\xe0 \xc2\xee\xeb\xe3\xe0", "\xd3\xf7\xe0\xf1\xf2\xee\xea 17"};
  for (int i = 0; i < 300000; ++i) {
    TMapViewerLayer& layer = doc.Layer(i % 3);
    const uint8_t kind = i % 10 == 0 ? skPoint : (i % 2 ? skPolygon : skPolyLine);
    const int n = points(random);
    TShapeRecord* shape = NewShape(&layer.Heap(), n, 1 + n / 20, kind);
    double x = 30 + (i % 1000) * 0.01, y = 50 + (i / 1000) * 0.01;
    if (TPointShape* p = AsPointShape(shape)) p->X = x, p->Y = y;
    if (TPolyShape* poly = AsPolyShape(shape)) {
      for (int k = 0; k < n; ++k) {
        x += step(random), y += step(random);
        poly->Points[k] = {std::round(x * 1e6) / 1e6, std::round(y * 1e6) / 1e6};
      }
      for (int k = 0; k < poly->NumParts; ++k) poly->Parts[k] = k + 1 < poly->NumParts ? 20 : n - 20 * k;
      poly->Bounds = {x - 1, y + 1, x + 1, y - 1};
    }
    layer.AddObject(shape, std::string(texts[i % 3]) + " " + std::to_string(i));
  }
  TMemoryStream content;
  doc.WriteContent(content);
  if (content.Size() < 100u * 1024 * 1024) throw std::logic_error("benchmark map too small");
  TMemoryStream packed;
  doc.SaveToStream(packed, 6);
  return packed.TakeBytes();
}

const std::vector<uint8_t>& LargeMap() {
  static const std::vector<uint8_t> map = MakeLargeMap();
  return map;
}

// Plain zlib into one reused buffer: the floor any loader of this stream has.
size_t InflateOnly(const std::vector<uint8_t>& packed) {
  static std::vector<uint8_t> out(256 * 1024);
  z_stream z{};
  inflateInit(&z);
  z.next_in = const_cast<uint8_t*>(packed.data());
  z.avail_in = uInt(packed.size());
  size_t total = 0;
  int rc;
  do {
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    rc = inflate(&z, Z_NO_FLUSH);
    total += out.size() - z.avail_out;
  } while (rc == Z_OK);
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("inflate failed");
  return total;
}

using test::TOpaqueStream;

// The load alone: freeing the document afterwards is not part of it. In
// memory (as the mapped resource is) the document inflates in one go with
// libdeflate; streamed it goes through zlib's inflate.
size_t LoadDocument(const std::vector<uint8_t>& packed, TMapViewerData& doc, bool streamed) {
  TMemoryViewStream in(packed);
  TOpaqueStream opaque(in);
  doc.LoadFromStream(streamed ? static_cast<TStream&>(opaque) : in);
  return size_t(doc.Layer(0).ObjectCount());
}

double Seconds(auto&& f) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(f());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_InflateOnly(benchmark::State& state) {
  const auto& map = LargeMap();
  size_t bytes = 0;
  for (auto _ : state) bytes = InflateOnly(map);
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadDocument(benchmark::State& state) {
  const auto& map = LargeMap();
  const size_t bytes = InflateOnly(map);
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<TMapViewerData>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(LoadDocument(map, *doc, state.range(0) != 0));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_LoadDocument)->ArgName("streamed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// Alternates both in each iteration so that the ratio sees the same machine
// load; on a shared machine the ratio of the fastest runs is the steadiest.
void BM_LoadToInflateRatio(benchmark::State& state) {
  const auto& map = LargeMap();
  const bool streamed = state.range(0) != 0;
  std::vector<double> inflate, load;
  for (auto _ : state) {
    inflate.push_back(Seconds([&] { return InflateOnly(map); }));
    auto doc = std::make_unique<TMapViewerData>();
    load.push_back(Seconds([&] { return LoadDocument(map, *doc, streamed); }));
    doc.reset();
    state.SetIterationTime(load.back());
  }
  std::sort(inflate.begin(), inflate.end());
  std::sort(load.begin(), load.end());
  state.counters["inflate_min_ms"] = 1000 * inflate.front();
  state.counters["load_min_ms"] = 1000 * load.front();
  state.counters["ratio_of_min"] = load.front() / inflate.front();
  state.counters["ratio_of_median"] = load[load.size() / 2] / inflate[inflate.size() / 2];
}
BENCHMARK(BM_LoadToInflateRatio)
    ->ArgName("streamed")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace
}  // namespace orvix
