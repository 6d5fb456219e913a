// The first frame with and without the overview `pack` draws beside the map:
// the program's main window, 1920 x 1080 map area, from its start to its
// first complete picture (the overview's, when it has one) and to the map's
// own picture, against a bare main window; and what drawing the overview
// costs a pack. `overview_start_bench [objects...]` (default 10^5 10^6).

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "base/memory_stream.h"
#include "bench_timing.h"
#include "big_map.h"
#include "document/map_overview.h"
#include "program_child.h"
#include "tools/orvix/overview_pyramid.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix::bench {
namespace {


// The main window on the map file (and the overview file, when named),
// until its first complete picture; with Vectors, until the map's own.
int FormStartChild(const char* map, const char* overview, bool vectors) {
  TOrvixViewerForm form(MapFileStartup(map, overview));
  ShowUntilFirstFrame(form, vectors);
  SayReady();
  return form.MapViewer->viewport()->size() == kClient ? 0 : 1;
}

void Write(const QString& name, const std::vector<uint8_t>& bytes) {
  QFile out(name);
  if (out.open(QIODevice::WriteOnly)) out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void Run(int objects, QString kept = {}) {
  const TBigMap map = MakeBigMap(objects);
  QTemporaryDir dir;
  const QString mapFile = kept.isEmpty() ? dir.filePath("map") : kept + ".map";
  const QString overviewFile = kept.isEmpty() ? dir.filePath("overview") : kept + ".overview";
  Write(mapFile, map.Packed);
  std::vector<uint8_t> overviewBytes;
  {
    TMapViewerData document;
    TMemoryStream in(map.Packed);
    document.LoadFromStream(in);
    std::optional<TMapOverview> overview;
    const double drawn = Ms([&] { overview = tool::MakeMapOverview(document, "bench"); }, 1);
    if (!overview) return;
    overviewBytes = FormatMapOverview(*overview);
    std::printf("\n%d objects: map %.1f MB packed, %.1f MB inflated; overview %.1f MB (%.0f %% of the map), drawn in %.0f ms\n",
                objects, map.Packed.size() / 1e6, map.InflatedBytes / 1e6, overviewBytes.size() / 1e6,
                100.0 * overviewBytes.size() / map.Packed.size(), drawn);
  }
  Write(overviewFile, overviewBytes);
  if (!kept.isEmpty()) return;
  const int repeats = objects <= 100000 ? 3 : 2;
  const double bare = ChildMs({"--bare"}, 3);
  const double plain = ChildMs({"--form", mapFile}, repeats);
  const double first = ChildMs({"--form", mapFile, overviewFile}, repeats);
  const double vectors = ChildMs({"--form-vectors", mapFile, overviewFile}, repeats);
  std::printf("  bare window %.0f ms | without overview: first frame %.0f ms (%.2fx) | with overview: first frame "
              "%.0f ms (%.2fx), the map's own %.0f ms (%.2fx)\n",
              bare, plain, plain / bare, first, first / bare, vectors, vectors / bare);
}

}  // namespace
}  // namespace orvix::bench

int main(int argc, char** argv) {
  orvix::bench::OffscreenUnlessAsked();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return orvix::bench::BareWindowChild();
  if (argc > 2 && std::strcmp(argv[1], "--form") == 0)
    return orvix::bench::FormStartChild(argv[2], argc > 3 ? argv[3] : nullptr, false);
  if (argc > 3 && std::strcmp(argv[1], "--form-vectors") == 0)
    return orvix::bench::FormStartChild(argv[2], argv[3], true);
  // The files of one size kept as PREFIX.map and PREFIX.overview, for trying by hand.
  if (argc > 3 && std::strcmp(argv[1], "--write") == 0) {
    orvix::bench::Run(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    return 0;
  }
  const std::vector<int> sizes = orvix::bench::SizesFrom(argc, argv, 1, {100000, 1000000});
  for (int n : sizes) orvix::bench::Run(n);
  return 0;
}
