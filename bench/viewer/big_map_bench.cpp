// Big maps in the map viewer, each figure a ratio of two measurements made
// side by side in this run: redraws against drawing the visible objects
// directly with QPainter, a pan step against a redraw, the longest drawing
// step against the slice it was given, start to first frame (of a viewer in
// a plain window, and of the program's own window) against a bare main
// window. Sizes: `big_map_bench [objects...]` (default 10^4 10^5 10^6).

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <functional>
#include <memory>
#include <utility>

#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "bench_timing.h"
#include "big_map.h"
#include "container/deadline.h"
#include "container/refresher.h"
#include "direct_draw.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix::bench {
namespace {


// A main window holding a map viewer of the client size.
struct TWindow {
  QMainWindow Frame;
  TMapViewer* Viewer = new TMapViewer;
  TWindow() {
    Frame.setCentralWidget(Viewer);
    Viewer->SetColor(Qt::white);
  }
  void Show() {
    Frame.show();
    Frame.resize(Frame.size() - Viewer->viewport()->size() + kClient);
    QApplication::processEvents();
  }
};

// Scale and top-left corner that show `zoom` times the fitted extent, centred.
void SetZoom(TMapViewer& v, const TBigMap& map, double zoom) {
  const double fit = std::min(kClient.width() / (map.Extent.Right - map.Extent.Left), kClient.height() / (map.Extent.Top - map.Extent.Bottom));
  const double s = fit * zoom;
  v.SetView({45.1 - kClient.width() / 2.0 / s, 54.1 + kClient.height() / 2.0 / s}, TZoomMode::zmNone, s);
  v.FinishRendering();
}

QRectF TargetOf(TMapViewer& v, const TBigMap& map) {
  const TRect r = v.FlatRectToScreen(map.Extent);
  return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

double FullRedraw(TMapViewer& v, int repeats) {
  return Ms([&] {
    v.InvalidateAll(true, false);
    v.FinishRendering();
  }, repeats);
}

// The longest RenderPending step of a full redraw given `sliceMs` each.
double LongestStep(TMapViewer& v, int sliceMs, int& steps) {
  v.InvalidateAll(true, false);
  double longest = 0;
  steps = 0;
  while (!v.ContentComplete()) {
    longest = std::max(longest, Ms([&] { v.RenderPending(TickCount() + sliceMs); }, 1));
    ++steps;
  }
  return longest;
}

// A 200 px drag whose new strip opens on the right, and one whose strip
// opens on the left, both of the picture in view: each is the way back from
// a drag the other way.
std::pair<double, double> DragStrips(TMapViewer& v) {
  const auto drag = [&v](int pixels) {
    return Ms([&] {
      const double s = v.ViewScale();
      v.SetView({v.ViewOrigin().X + pixels / s, v.ViewOrigin().Y}, TZoomMode::zmNone, s);
      v.FinishRendering();
    }, 1);
  };
  double right = 1e300, left = 1e300;
  for (int i = 0; i < 3; ++i) {
    drag(-200);
    right = std::min(right, drag(200));
    drag(200);
    left = std::min(left, drag(-200));
  }
  return {right, left};
}

double Pan(TMapViewer& v, int pixels, int repeats) {
  return Ms([&] {
    const double s = v.ViewScale();
    v.SetView({v.ViewOrigin().X + pixels / s, v.ViewOrigin().Y}, TZoomMode::zmNone, s);
    v.FinishRendering();
  }, repeats);
}

// Child process: a bare main window shown and painted once.
int BareWindowChild() {
  QMainWindow w;
  w.resize(kClient);
  w.show();
  QApplication::processEvents();
  w.grab();
  return 0;
}

// Child process: the map file loaded (mapped, as the viewer maps its
// payload), shown, fitted and drawn completely once.
int MapStartChild(const char* path) {
  const auto size = QFileInfo(QString::fromLocal8Bit(path)).size();
  const auto stream = TMappedFileStream::Open(path, 0, uint64_t(size));
  if (!stream) return 1;
  TWindow w;
  w.Viewer->Document()->LoadFromStream(*stream);
  w.Show();
  SetZoom(*w.Viewer, TBigMap{}, 1);
  w.Frame.grab();
  return 0;
}

// Child process: the program's main window opened on the map file, its map
// area made the client size, until its first complete picture is on screen.
int FormStartChild(const char* path) {
  const auto size = uint64_t(QFileInfo(QString::fromLocal8Bit(path)).size());
  TViewerStartup startup{[path, size]() -> std::unique_ptr<TStream> { return TMappedFileStream::Open(path, 0, size); },
                         [](const QString&, const std::string&) { return true; }};
  startup.ReadLayerRoles = [path](int LayerCount) { return ReadLayerRoles(path, LayerCount); };
  TOrvixViewerForm form(std::move(startup));
  form.show();
  // As a window manager would give the window its size.
  form.setWindowState(Qt::WindowNoState);
  form.resize(form.size() - form.MapViewer->viewport()->size() + kClient);
  TMapViewer& viewer = *form.MapViewer;
  // The first view is in the history once the whole map is fitted.
  while (!viewer.LastSavedView() || !viewer.ContentComplete() || TRefresher::Instance().IsActive())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QApplication::processEvents();
  return viewer.viewport()->size() == kClient ? 0 : 1;
}

// Wall time of this program run with `args`, the best of `repeats`; the
// settings the run writes go to a folder of its own.
double ChildMs(const QStringList& args, int repeats) {
  QTemporaryDir config;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", config.path());
  return Ms([&] {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
  }, repeats);
}

void Run(int objects) {
  QElapsedTimer built;
  built.start();
  const TBigMap map = MakeBigMap(objects);
  std::printf("\n%d objects: built in %.1f s, packed %.1f MB, inflated %.1f MB\n", objects, built.elapsed() / 1e3,
              map.Packed.size() / 1e6, map.InflatedBytes / 1e6);
  const int repeats = objects <= 100000 ? 3 : 1;

  QTemporaryFile file;
  if (!file.open()) return;
  file.write(reinterpret_cast<const char*>(map.Packed.data()), qint64(map.Packed.size()));
  file.flush();
  const double bare = ChildMs({"--bare"}, 3);
  const double start = ChildMs({"--start", file.fileName()}, objects <= 100000 ? 3 : 1);
  std::printf("  start to first complete frame %8.1f ms, bare main window %6.1f ms: %6.2fx\n", start, bare, start / bare);
  const double form = ChildMs({"--form", file.fileName()}, objects <= 100000 ? 3 : 1);
  std::printf("  the program's window to its first complete frame %8.1f ms: %6.2fx a bare window\n", form, form / bare);

  TWindow w;
  {
    TMemoryStream stream(map.Packed);
    w.Viewer->Document()->LoadFromStream(stream);
  }
  w.Show();
  TRefresher::Instance().Stop();
  for (double zoom : {1.0, 8.0, 64.0}) {
    SetZoom(*w.Viewer, map, zoom);
    const double viewer = FullRedraw(*w.Viewer, repeats);
    QImage direct(kClient, QImage::Format_RGB32);
    const QRectF target = TargetOf(*w.Viewer, map);
    const double plain = Ms([&] { DrawDirectly(map, target, direct); }, repeats);
    const double pan = Pan(*w.Viewer, 16, repeats);
    int steps = 0;
    const double step = LongestStep(*w.Viewer, 16, steps);
    const auto [right, left] = DragStrips(*w.Viewer);
    std::printf("  x%-3.0f redraw %8.1f ms, direct %8.1f ms: %5.2fx | 16 px pan %7.1f ms: %5.3f of a redraw | "
                "longest step of a 16 ms slice %6.1f ms (%d steps) | 200 px drag, strip on the right %6.1f ms, "
                "on the left %6.1f ms\n",
                zoom, viewer, plain, viewer / plain, pan, pan / viewer, step, steps, right, left);
  }
  for (int l = 0; l < w.Viewer->Document()->LayerCount(); ++l) {
    const double index = Ms([&] { w.Viewer->Document()->Layer(l).BuildIndex(); }, 1);
    std::printf("  lookup index of layer %d: %.1f ms\n", l, index);
  }
  TRefresher::Instance().Stop();
}

}  // namespace
}  // namespace orvix::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return orvix::bench::BareWindowChild();
  if (argc > 2 && std::strcmp(argv[1], "--start") == 0) return orvix::bench::MapStartChild(argv[2]);
  if (argc > 2 && std::strcmp(argv[1], "--form") == 0) return orvix::bench::FormStartChild(argv[2]);
  if (argc > 3 && std::strcmp(argv[1], "--write") == 0) {
    // The packed document of a map of that many objects, for trying by hand.
    const orvix::bench::TBigMap map = orvix::bench::MakeBigMap(std::atoi(argv[2]));
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(reinterpret_cast<const char*>(map.Packed.data()), qint64(map.Packed.size()));
    return 0;
  }
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  for (int n : sizes) orvix::bench::Run(n);
  return 0;
}
