// Full repaints of packed maps in the map viewer, 1280 x 800, at the full
// extent and zoomed in 8 and 64 times on its centre: several maps in one run,
// so that two packs of the same map (before and after a change) compare.
//
// The maps are ORVIX_REPAINT_MAPS, separated by ':'; the demo map by default.
// ORVIX_REPAINT_CENTRE="X,Y" (flat units) is where the zooms look instead of
// the centre; with ORVIX_REPAINT_SHOTS=DIR each view is saved there as a PNG.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_stream.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

std::vector<std::string> Maps() {
  const char* list = std::getenv("ORVIX_REPAINT_MAPS");
  std::vector<std::string> maps;
  std::stringstream in(list ? list : ORVIX_DEMO_MAP);
  for (std::string map; std::getline(in, map, ':');)
    if (!map.empty()) maps.push_back(map);
  return maps;
}

void Repaint(benchmark::State& state, const std::string& map, double zoom, const std::string& shot) {
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
  TMapViewer viewer;
  TFileRegionStream stream(map);
  viewer.Document()->LoadFromStream(stream);
  viewer.show();
  for (int i = 0; i < 3 && (viewer.ClientWidth() != 1280 || viewer.ClientHeight() != 800); ++i) {
    viewer.resize(viewer.width() + 1280 - viewer.ClientWidth(), viewer.height() + 800 - viewer.ClientHeight());
    QApplication::processEvents();
  }
  viewer.ZoomToFullExtent(TZoomMode::zmNone);
  TFlatPoint centre = viewer.GetViewCenter();
  if (const char* c = std::getenv("ORVIX_REPAINT_CENTRE")) std::sscanf(c, "%lf,%lf", &centre.X, &centre.Y);
  if (zoom > 1) viewer.CenterOn(centre, TZoomMode::zmNone, viewer.ViewScale() * zoom);
  viewer.FinishRendering();
  TRefresher::Instance().Stop();
  for (auto _ : state) {
    viewer.InvalidateAll(true, false);
    viewer.FinishRendering();
  }
  state.counters["file_kB"] = double(std::filesystem::file_size(map)) / 1e3;
  if (const char* shots = std::getenv("ORVIX_REPAINT_SHOTS"))
    viewer.grab().save(QString::fromStdString((std::filesystem::path(shots) / shot).string()));
}

[[maybe_unused]] const bool kRegistered = [] {
  const std::vector<std::string> maps = Maps();
  for (size_t i = 0; i < maps.size(); ++i)
    for (const double zoom : {1.0, 8.0, 64.0}) {
      const std::string name = "Repaint/map" + std::to_string(i) + "/x" + std::to_string(int(zoom));
      const std::string shot = "map" + std::to_string(i) + "_x" + std::to_string(int(zoom)) + ".png";
      benchmark::RegisterBenchmark(name.c_str(), [map = maps[i], zoom, shot](benchmark::State& s) { Repaint(s, map, zoom, shot); })
          ->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace
}  // namespace orvix
