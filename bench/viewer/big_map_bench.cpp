// Big maps in the map viewer. Each figure is a ratio of two measurements
// made side by side in this run: redraws against drawing the visible objects
// directly with QPainter, a pan step against a redraw, the longest drawing
// step against the slice it was given; and, each start in a child process of
// its own, the program's window from its start to its first complete frame,
// a wheel notch and 200 px drags both ways to their final frames, and its
// peak memory against the inflated document, beside a bare main window
// measured the same way; and `orvix pack` of the same objects. The parent
// holds no map, so that it stays small enough to start children at any size.
// `big_map_bench [--program] [objects...]` (default 10^4 10^5 10^6;
// --program: the program's figures and the pack only).

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "base/mapped_file_stream.h"
#include "base/memory_stream.h"
#include "bench_timing.h"
#include "big_map.h"
#include "big_map_source.h"
#include "container/deadline.h"
#include "container/refresher.h"
#include "direct_draw.h"
#include "viewer/main_window.h"
#include "viewer/map_find.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"
#include "program_child.h"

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
  SayReady();
  return 0;
}


// A map file (written by --write) loaded once: the full-extent redraw and a
// wheel notch in and out from the full extent, each to its final frame, the
// best of `repeats`.
int RedrawFile(const char* path, int repeats) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = file.readAll();
  TWindow w;
  {
    TMemoryStream stream(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    w.Viewer->Document()->LoadFromStream(stream);
  }
  w.Show();
  TRefresher::Instance().Stop();
  TFlatRect extent;
  w.Viewer->GetFullExtent(extent);
  w.Viewer->ZoomToRect(extent, TZoomMode::zmNone);
  w.Viewer->FinishRendering();
  const double full = FullRedraw(*w.Viewer, repeats);
  const TPoint centre = [&] {
    const QPoint c = w.Viewer->viewport()->mapToGlobal(QPoint(kClient.width() / 2, kClient.height() / 2));
    return TPoint{c.x(), c.y()};
  }();
  double in = 1e300, out = 1e300;
  for (int i = 0; i < repeats; ++i) {
    in = std::min(in, Ms([&] { w.Viewer->WheelStep(TShiftState{}, centre, false); w.Viewer->FinishRendering(); }, 1));
    out = std::min(out, Ms([&] { w.Viewer->WheelStep(TShiftState{}, centre, true); w.Viewer->FinishRendering(); }, 1));
  }
  std::printf("full-extent redraw %8.1f ms | wheel notch in %8.1f ms, out %8.1f ms\n", full, in, out);
  TRefresher::Instance().Stop();
  return 0;
}

// Child process: the map of that many objects written to `path` (and, with
// `source`, as GeoJSON and a manifest in that folder); says the packed and
// inflated sizes.
int WriteChild(int objects, const char* path, const char* source) {
  QElapsedTimer built;
  built.start();
  const TBigMap map = MakeBigMap(objects);
  const double seconds = built.elapsed() / 1e3;
  QFile out(QString::fromLocal8Bit(path));
  if (!out.open(QIODevice::WriteOnly)) return 1;
  out.write(reinterpret_cast<const char*>(map.Packed.data()), qint64(map.Packed.size()));
  out.close();
  if (source && !WriteBigMapSource(map, QString::fromLocal8Bit(source))) return 1;
  SayReady(QString("%1 %2 %3").arg(map.Packed.size()).arg(map.InflatedBytes).arg(seconds));
  return 0;
}

// Milliseconds from sending `send` events until the map area's final frame.
double ToFinalFrame(TOrvixViewerForm& form, const std::function<void(QWidget&)>& send) {
  return Ms([&] {
    send(*form.MapViewer->viewport());
    WaitUntilDrawn(form);
  }, 1);
}

void Wheel(QWidget& on, int delta) {
  const QPoint at(on.width() / 2, on.height() / 2);
  QWheelEvent e(at, on.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QApplication::sendEvent(&on, &e);
}

// A drag with the middle button, as a hand would pan the map. Posted, as
// the system would queue them: the drag follows the mouse in a loop of its own.
void Drag(QWidget& on, int dx) {
  const QPoint from(on.width() / 2, on.height() / 2), to = from + QPoint(dx, 0);
  const auto mouse = [&on](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QApplication::postEvent(&on, new QMouseEvent(type, at, on.mapToGlobal(at), button, buttons, Qt::NoModifier));
  };
  mouse(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
  for (int i = 1; i <= 4; ++i) mouse(QEvent::MouseMove, from + QPoint(dx * i / 4, 0), Qt::NoButton, Qt::MiddleButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
  QApplication::processEvents();
}

// Child process: the program's main window on the map file until its first
// complete frame (says ready); then, once its search indexes are built, a
// wheel notch in and one out, 200 px drags whose new strip opens on the
// right and on the left, each to its final frame; says those times in
// milliseconds and the peak memory in bytes.
int ProgramChild(const char* path) {
  TOrvixViewerForm form(MapFileStartup(path));
  ShowUntilFirstFrame(form, true);
  SayReady();
  LogPhase("first frame");
  while (!form.Navigation->Find().Built()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  LogPhase("search indexes");
  const double in = ToFinalFrame(form, [](QWidget& on) { Wheel(on, 120); });
  LogPhase("wheel in");
  const double out = ToFinalFrame(form, [](QWidget& on) { Wheel(on, -120); });
  LogPhase("wheel out");
  double right = 1e300, left = 1e300;
  for (int i = 0; i < 2; ++i) {
    right = std::min(right, ToFinalFrame(form, [](QWidget& on) { Drag(on, -200); }));
    left = std::min(left, ToFinalFrame(form, [](QWidget& on) { Drag(on, 200); }));
  }
  LogPhase("drags");
  std::printf("%.1f %.1f %.1f %.1f %zu\n", in, out, right, left, PeakResidentBytes());
  return 0;
}

// The in-process figures, on the map of that many objects.
int RatiosChild(int objects) {
  const TBigMap map = MakeBigMap(objects);
  const int repeats = objects <= 100000 ? 3 : 1;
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
  return 0;
}

// Wall time of `orvix pack` on the manifest, in seconds; negative on failure.
double PackSeconds(const QString& manifest, const QString& output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardOutputFile(QProcess::nullDevice());
#ifdef ORVIX_TOOL
  QElapsedTimer t;
  t.start();
  p.start(ORVIX_TOOL, {"pack", manifest, "-o", output});
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return t.elapsed() / 1e3;
#else
  return -1;
#endif
}

double Mb(double bytes) { return bytes / 1048576.0; }

void Run(int objects, bool programOnly) {
  QTemporaryDir dir(QDir::tempPath() + "/big_map_bench-XXXXXX");
  const QString file = dir.filePath("map");
  const TChildRun written = RunChild({"--write", QString::number(objects), file, dir.path()});
  if (!written.Ok || written.Words.size() < 3) {
    std::printf("\n%d objects: the map could not be made\n", objects);
    return;
  }
  const double packed = written.Words[0].toDouble(), inflated = written.Words[1].toDouble();
  std::printf("\n%d objects: built in %.1f s, packed %.1f MB, inflated %.1f MB\n", objects, written.Words[2].toDouble(),
              packed / 1e6, inflated / 1e6);
  if (!programOnly) {
    RunChild({"--ratios", QString::number(objects)});
    std::fflush(stdout);
  }
  const int repeats = objects <= 100000 ? 3 : 1;
  const TChildRun bare = RunChild({"--bare"});
  const double bareMs = std::min(bare.ReadyMs, ChildMs({"--bare"}, 2));
  const double bareBytes = bare.Words.value(0).toDouble();
  const double start = ChildMs({"--start", file}, repeats);
  std::printf("  a viewer in a plain window, start to first complete frame %8.1f ms: %6.2fx a bare window (%.0f ms)\n",
              start, start / bareMs, bareMs);
  TChildRun program;
  for (int i = 0; i < repeats; ++i) {
    TChildRun run = RunChild({"--window", file});
    if (run.Ok && (!program.Ok || run.ReadyMs < program.ReadyMs)) program = run;
  }
  if (!program.Ok || program.Words.size() < 5) {
    std::printf("  the program's window failed on the map\n");
    return;
  }
  const double peak = program.Words[4].toDouble();
  std::printf("  the program's window: first complete frame %8.1f ms (%.2fx a bare window) | wheel notch in %.1f ms, "
              "out %.1f ms | 200 px drag, strip on the right %.1f ms, on the left %.1f ms | peak %.0f MiB: %.2fx the "
              "inflated document (bare window %.0f MiB)\n",
              program.ReadyMs, program.ReadyMs / bareMs, program.Words[0].toDouble(), program.Words[1].toDouble(),
              program.Words[2].toDouble(), program.Words[3].toDouble(), Mb(peak), peak / inflated, Mb(bareBytes));
  const double pack = PackSeconds(dir.filePath("big.json"), dir.filePath("packed"));
  std::printf("  orvix pack of the same objects (GeoJSON): %.1f s\n", pack);
  std::fflush(stdout);
}

}  // namespace
}  // namespace orvix::bench

int main(int argc, char** argv) {
  orvix::bench::OffscreenUnlessAsked();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  using namespace orvix::bench;
  if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return BareWindowChild();
  if (argc > 2 && std::strcmp(argv[1], "--start") == 0) return MapStartChild(argv[2]);
  if (argc > 2 && std::strcmp(argv[1], "--window") == 0)
    return ProgramChild(argv[2]);
  if (argc > 2 && std::strcmp(argv[1], "--ratios") == 0) return RatiosChild(std::atoi(argv[2]));
  if (argc > 2 && std::strcmp(argv[1], "--redraw") == 0) return RedrawFile(argv[2], argc > 3 ? std::atoi(argv[3]) : 5);
  // The packed document of a map of that many objects (and, given a folder,
  // its GeoJSON sources and manifest), for trying by hand.
  if (argc > 3 && std::strcmp(argv[1], "--write") == 0) return WriteChild(std::atoi(argv[2]), argv[3], argc > 4 ? argv[4] : nullptr);
  int first = 1;
  const bool programOnly = argc > 1 && std::strcmp(argv[1], "--program") == 0;
  if (programOnly) ++first;
  const std::vector<int> sizes = orvix::bench::SizesFrom(argc, argv, first, {10000, 100000, 1000000});
  for (int n : sizes) Run(n, programOnly);
  return 0;
}
