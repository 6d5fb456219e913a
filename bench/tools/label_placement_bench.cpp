// Placing the labels of 10^6 random named points (each with a marker) at
// the whole map's view and zoomed in 8 and 64 times: the time of one
// placement, with the labels placed. The measuring of the texts, done once
// for every scale, is timed apart.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "document/map_viewer_layer.h"
#include "tools/orvix/label_placement.h"

namespace orvix::tool {
namespace {

constexpr double kSide = 100000;  // flat units; the whole view shows it 1000 pixels across

struct TMillion {
  TMapViewerLayer Shapes;
  TLayerContent Content;
  TLayerLook Look;
  TMillion() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, kSide);
    Content.Features.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
      TPointShape* p = NewPointShape(&Shapes.Heap());
      p->X = at(random), p->Y = at(random);
      Content.Labels.push_back({Content.Features.size(), double(i % 100), "Пункт " + std::to_string(i)});
      Content.Features.push_back({p, 0});
    }
    Look.Labels = true;
    Look.Styles[0].MarkerSize = 3;
    Look.Styles[0].FontSize = 9;
    Look.Styles[0].Halo = emf::TEmfColor{255, 255, 255};
  }
};

void BM_PlaceMillionPoints(benchmark::State& state) {
  static TMillion million;
  const double zoom = double(state.range(0));
  const auto start = std::chrono::steady_clock::now();
  TLabelPlacer placer({{&million.Content, &million.Look}}, TFlatRect{0, kSide, kSide, 0});
  state.counters["measure_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double pixel = kSide / 1000 / zoom;
  size_t placed = 0;
  for (auto _ : state) placed = placer.Place(pixel, pixel).Layers[0].size();
  state.counters["placed"] = double(placed);
}
BENCHMARK(BM_PlaceMillionPoints)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orvix::tool
