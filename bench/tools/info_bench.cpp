// `orvix info` as users run it: time and peak resident memory on the hostile
// maps (small files that inflate to huge documents) and on a legitimate map
// of 10^6 objects, against a run on a map without layers (the program's own
// baseline).
//
// ORVIX_INFO_TOOL names another orvix binary to measure, to compare builds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_stream.h"
#include "document/map_viewer_data.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;

const char* Tool() {
  const char* other = std::getenv("ORVIX_INFO_TOOL");
  return other && *other ? other : ORVIX_TOOL;
}

fs::path DocumentData(const std::string& name) { return fs::path(ORVIX_SOURCE_DIR) / "tests/document/data" / name; }

// Peak resident kilobytes of one `orvix info FILE`, its output dropped.
long InfoPeakKilobytes(const fs::path& map) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execl(Tool(), Tool(), "info", map.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

// One layer of 10^6 objects as packed maps hold them: polygons of 12 points,
// lines of 6 and labelled points, each with a short text. Kept between runs.
fs::path MillionObjectMap() {
  const fs::path file = fs::temp_directory_path() / "orvix_info_bench_1M.orvmap";
  if (fs::exists(file)) return file;
  TMapViewerData doc;
  doc.SetLayerCount(1);
  TMapViewerLayer& layer = doc.Layer(0);
  layer.Extent = {0, 1000, 1000, 0};
  for (int i = 0; i < 1000000; ++i) {
    const double x = i % 1000, y = i / 1000;
    TShapeRecord* shape = nullptr;
    if (i % 5 == 4) {
      TPointShape* point = NewPointShape(&layer.Heap());
      point->X = x, point->Y = y;
      shape = point;
    } else {
      const int n = i % 5 < 2 ? 12 : 6;
      TPolyShape* poly = i % 5 < 2 ? NewPolygonShape(&layer.Heap(), n, 1) : NewPolyLineShape(&layer.Heap(), n, 1);
      for (int k = 0; k < n; ++k) poly->Points[k] = {x + 0.05 * k, y + 0.03 * (k % 3)};
      poly->Bounds = {x, y + 0.06, x + 0.05 * n, y};
      shape = poly;
    }
    layer.AddObject(shape, "Object " + std::to_string(i));
  }
  TFileWriteStream out((file.string() + ".new"));
  doc.SaveToStream(out, 1);
  out.Close();
  fs::rename(file.string() + ".new", file);
  return file;
}

void BM_Info(benchmark::State& state, const fs::path& map) {
  long peak = 0;
  for (auto _ : state) peak = InfoPeakKilobytes(map);
  const long baseline = InfoPeakKilobytes(DocumentData("no_layers.orvmap"));
  state.counters["peak_MB"] = double(peak) / 1024;
  state.counters["peak_vs_baseline"] = double(peak) / double(baseline);
}

const int kRegistered = [] {
  for (const char* name : {"F1-title-8388608-cyrillic.orvmap", "F2-100-layers-8MB-names.orvmap",
                           "F2b-1-layer-8MB-name.orvmap", "F3-3M-layers-703KB.orvmap", "F3b-5M-objects-267KB.orvmap",
                           "F3c-40M-point-polygon.orvmap", "F9-icon-count-65535.orvmap"})
    benchmark::RegisterBenchmark(name, BM_Info, DocumentData(std::string("hostile/") + name))
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("demo", BM_Info, DocumentData("demo.orvmap"))
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
  benchmark::RegisterBenchmark("1M-objects", [](benchmark::State& state) { BM_Info(state, MillionObjectMap()); })
      ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  return 0;
}();

}  // namespace
}  // namespace orvix
