// A map of millions of empty layers (a hostile map: 3 M layers pack into
// under 1 MB): the main window's peak memory and wall time from the start
// of the program to its first complete picture. Each start is a child
// process of its own, so that its peak is the window's alone.
// `many_layers_start_bench [layers...]` (default 10^6 3*10^6);
// `many_layers_start_bench --write LAYERS FILE` keeps a map for trying by hand.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "program_child.h"
#include "viewer/main_window.h"
#include "bench_timing.h"

namespace orvix::bench {
namespace {

constexpr double kPeakTargetMb = 1024;
constexpr double kStartTargetMs = 3000;

bool WriteMap(int layers, const QString& name) {
  TMapViewerData document;
  document.Title = "Layers";
  document.SetLayerCount(layers);
  for (int i = 0; i < layers; ++i) {
    document.Layer(i).Name = "L";
    document.Layer(i).Visible = 1;
  }
  TMemoryStream out;
  document.SaveToStream(out);
  const std::vector<uint8_t> bytes = out.TakeBytes();
  QFile file(name);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// The window on the map until its first frame (the layers are empty: there
// is no picture to complete); says the list's row count and the peak
// resident size then.
int FormStartChild(const char* map) {
  TOrvixViewerForm form(MapFileStartup(map));
  form.show();
  while (!form.Initialized || form.Loading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QApplication::processEvents();
  form.grab();
  SayReady(QString("%1 %2").arg(form.ListView->model()->rowCount()).arg(PeakResidentBytes()));
  return 0;
}

void Run(int layers) {
  QTemporaryDir dir;
  const QString mapFile = dir.filePath("map");
  if (!WriteMap(layers, mapFile)) {
    std::printf("%d layers: cannot write the map\n", layers);
    return;
  }
  const TChildRun run = RunChild({"--form", mapFile});
  const double ms = run.ReadyMs;
  const int rows = run.Ok ? run.Words.value(0).toInt() : -1;
  const long peakKb = run.Ok ? long(run.Words.value(1).toDouble() / 1024) : -1;
  const double peakMb = peakKb / 1024.0;
  std::printf("%d empty layers (%lld bytes): %d list rows, peak %.0f MB, %.0f ms to the first frame; %s\n", layers,
              QFileInfo(mapFile).size(), rows, peakMb, ms,
              peakKb >= 0 && peakMb < kPeakTargetMb && ms < kStartTargetMs ? "within 1 GB and 3 s" : "OVER TARGET");
}

}  // namespace
}  // namespace orvix::bench

int main(int argc, char** argv) {
  orvix::bench::OffscreenUnlessAsked();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (argc > 2 && std::strcmp(argv[1], "--form") == 0) return orvix::bench::FormStartChild(argv[2]);
  if (argc > 3 && std::strcmp(argv[1], "--write") == 0)
    return orvix::bench::WriteMap(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
  const std::vector<int> sizes = orvix::bench::SizesFrom(argc, argv, 1, {1000000, 3000000});
  for (int n : sizes) orvix::bench::Run(n);
  return 0;
}
