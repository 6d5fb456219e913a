// What a click in object-information mode costs on a map of 10^6 objects
// (the index lookup, the text and the paint of the bubble), against one
// plain repaint of the map area (the window paint of the drawn map) and one
// full content pass of the same map. Report them as ratios of one run.
#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "million_map.h"
#include "container/mode_quick_info.h"
#include "container/refresher.h"
#include "document/shape_measures.h"
#include "container/zoom_animation.h"
#include "ui/hint_manager.h"
#include "ui/hint_painting.h"
#include "viewer/map_viewer.h"

namespace {

using namespace orvix;

constexpr int kObjects = 1000000;
constexpr int kClicks = 1024;
// The flat extent: one object per flat unit, a million pixels' worth of map
// shown whole in a 1024 x 768 window.
constexpr double kWidth = 1333, kHeight = 750;

struct TFixture {
  TFixture() {
    ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
    Manager.SetStyle(THintStyle::hsOval);
    TMapViewerData& document = *Viewer.Document();
    document.SetLayerCount(1);
    TMapViewerLayer& layer = document.Layer(0);
    layer.Name = "Objects";
    layer.Visible = 1;
    bench::FillMillionMapLayer(layer, kObjects, kWidth, kHeight);
    layer.BuildIndex();
    Viewer.show();
    Viewer.resize(1024 + Viewer.width() - Viewer.ClientWidth(),
                  768 + Viewer.height() - Viewer.ClientHeight());
    QApplication::processEvents();
    Viewer.ZoomToFullExtent(TZoomMode::zmNone);
    Viewer.FinishRendering();
    TRefresher::Instance().Stop();
    Viewer.SetModeNumber(1);
    Mode = Viewer.FindMode<TContainerModeQuickInfo>();
    FullScale = Viewer.ViewScale();
    Layer = &layer;
  }
  // The view magnified Zoom times about the map's centre, drawn, and clicks
  // in it: on object vertices (an answer) and at random points.
  void SetZoom(int Zoom) {
    if (Zoom != FZoom) {
      FZoom = Zoom;
      Viewer.CenterOn({kWidth / 2, kHeight / 2}, TZoomMode::zmNone, FullScale * Zoom);
      Viewer.FinishRendering();
      TRefresher::Instance().Stop();
    }
    Clicks.clear();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> object(0, Layer->ObjectCount() - 1);
    std::uniform_int_distribution<int> x(0, Viewer.ClientWidth() - 1), y(0, Viewer.ClientHeight() - 1);
    const TRect client = Viewer.ClientRect();
    while (Clicks.size() < kClicks) {
      const TPoint at = Viewer.FlatToScreen(AsPolyShape(Layer->Objects(object(random)))->Points[0]);
      if (at.X < client.Left || at.X >= client.Right || at.Y < client.Top || at.Y >= client.Bottom) continue;
      Clicks.push_back(at);
      Clicks.push_back({x(random), y(random)});
    }
  }
  double FullScale = 1;
  TMapViewerLayer* Layer = nullptr;
  int FZoom = 1;
  THintManager Manager;
  TMapViewer Viewer;
  TContainerModeQuickInfo* Mode = nullptr;
  std::vector<TPoint> Clicks;
};

TFixture& Fixture() {
  // Widgets need an application; the benchmark library owns main().
  static int argc = 1;
  static char name[] = "viewer_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  static TFixture fixture;
  return fixture;
}

// The click (lookup, text) and the bubble painted over a copy of the map.
void BM_ClickToBubble(benchmark::State& State) {
  TFixture& f = Fixture();
  f.SetZoom(int(State.range(0)));
  QImage target = f.Viewer.GetContentBitmap().copy();
  QPainter canvas(&target);
  const QRect client(0, 0, f.Viewer.ClientWidth(), f.Viewer.ClientHeight());
  size_t i = 0, answered = 0;
  for (auto _ : State) {
    const TPoint at = f.Clicks[i++ % f.Clicks.size()];
    bool handled = false;
    f.Mode->MouseDown(TMouseButton::mbLeft, 0, at.X, at.Y, handled);
    if (!f.Mode->InfoText.isEmpty()) {
      ++answered;
      DrawOvalHint(at.X, at.Y, f.Mode->InfoText, client, canvas);
    }
  }
  State.counters["answered"] = double(answered) / double(State.iterations());
}
// Argument: the magnification of the view (1: the whole map).
BENCHMARK(BM_ClickToBubble)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// What the user sees after a click: the click and the window's repaint
// with the bubble.
void BM_ClickAndRepaint(benchmark::State& State) {
  TFixture& f = Fixture();
  f.SetZoom(int(State.range(0)));
  size_t i = 0;
  for (auto _ : State) {
    const TPoint at = f.Clicks[i++ % f.Clicks.size()];
    bool handled = false;
    f.Mode->MouseDown(TMouseButton::mbLeft, 0, at.X, at.Y, handled);
    f.Viewer.viewport()->repaint();
  }
}
BENCHMARK(BM_ClickAndRepaint)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// One plain repaint of the map area: the drawn map onto the window.
void BM_PlainRepaint(benchmark::State& State) {
  TFixture& f = Fixture();
  f.SetZoom(1);
  f.Mode->InfoText.clear();
  for (auto _ : State) f.Viewer.viewport()->repaint();
}
BENCHMARK(BM_PlainRepaint)->Unit(benchmark::kMicrosecond);

// One content pass: the map's picture of 10^6 features played again.
void BM_FullRedraw(benchmark::State& State) {
  TFixture& f = Fixture();
  f.SetZoom(1);
  for (auto _ : State) {
    f.Viewer.InvalidateAll(true, false);
    f.Viewer.FinishRendering();
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

