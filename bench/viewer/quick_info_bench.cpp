// What a click in object-information mode costs on a map of 10^6 objects
// (the index lookup, the text and the paint of the bubble), against one
// plain repaint of the map area (the window paint of the drawn map) and one
// full content pass of the same map. Report them as ratios of one run.
#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "big_picture.h"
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
constexpr double kWidth = 1920, kHeight = 1080;  // the flat extent of the picture

// The picture's features again as the layer's searchable objects, in flat
// units (one per picture pixel at 1920 x 1080).
void AddObjects(TMapViewerLayer& Layer, const bench::BigPicture& Picture) {
  const double scale = Picture.LogicalWidth / kWidth;  // logical units per flat unit
  char text[32];
  int n = 0;
  for (const bench::BigPictureShape& shape : Picture.Shapes) {
    const auto count = static_cast<int32_t>(shape.Points.size());
    TPolyShape* record = shape.Filled ? NewPolygonShape(&Layer.Heap(), count, 1)
                                      : NewPolyLineShape(&Layer.Heap(), count, 1);
    for (int32_t i = 0; i < count; ++i)
      record->Points[i] = {shape.Points[i].x() / scale, kHeight - shape.Points[i].y() / scale};
    UpdateShapeBounds(record);
    std::snprintf(text, sizeof text, "\xCE\xE1\xFA\xE5\xEA\xF2 %d", ++n);  // "Объект N"
    Layer.AddObject(record, text);
  }
}

struct TFixture {
  TFixture() {
    ZoomAnimation().Style = 0;
    Manager.SetStyle(THintStyle::hsOval);
    const bench::BigPicture picture = bench::MakeBigPicture(kObjects / 2, kObjects / 2);
    TMapViewerData& document = *Viewer.Document();
    document.SetLayerCount(1);
    TMapViewerLayer& layer = document.Layer(0);
    layer.Name = "Objects";
    layer.Visible = 1;
    layer.Extent = {0, kHeight, kWidth, 0};
    layer.SetPicture(picture.Emf);
    AddObjects(layer, picture);
    layer.BuildIndex();
    Viewer.show();
    Viewer.resize(1024 + Viewer.width() - Viewer.ClientWidth(),
                  768 + Viewer.height() - Viewer.ClientHeight());
    QApplication::processEvents();
    Viewer.ZoomToFullExtent(0);
    Viewer.FinishRendering();
    TRefresher::Instance().Stop();
    Viewer.SetModeNumber(1);
    Mode = Viewer.FindMode<TContainerModeQuickInfo>();
    // Clicks on object vertices (an answer) and at random points (often none).
    std::mt19937 random(7);
    std::uniform_int_distribution<int> object(0, layer.ObjectCount() - 1);
    std::uniform_int_distribution<int> x(0, Viewer.ClientWidth() - 1), y(0, Viewer.ClientHeight() - 1);
    for (int i = 0; i < kClicks; ++i) {
      if (i % 2 == 0) {
        const TFlatPoint p = AsPolyShape(layer.Objects(object(random)))->Points[0];
        Clicks.push_back(Viewer.FlatToScreen(p));
      } else {
        Clicks.push_back({x(random), y(random)});
      }
    }
  }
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
BENCHMARK(BM_ClickToBubble)->Unit(benchmark::kMicrosecond);

// What the user sees after a click: the click and the window's repaint
// with the bubble.
void BM_ClickAndRepaint(benchmark::State& State) {
  TFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : State) {
    const TPoint at = f.Clicks[i++ % f.Clicks.size()];
    bool handled = false;
    f.Mode->MouseDown(TMouseButton::mbLeft, 0, at.X, at.Y, handled);
    f.Viewer.viewport()->repaint();
  }
}
BENCHMARK(BM_ClickAndRepaint)->Unit(benchmark::kMicrosecond);

// One plain repaint of the map area: the drawn map onto the window.
void BM_PlainRepaint(benchmark::State& State) {
  TFixture& f = Fixture();
  f.Mode->InfoText.clear();
  for (auto _ : State) f.Viewer.viewport()->repaint();
}
BENCHMARK(BM_PlainRepaint)->Unit(benchmark::kMicrosecond);

// One content pass: the map's picture of 10^6 features played again.
void BM_FullRedraw(benchmark::State& State) {
  TFixture& f = Fixture();
  for (auto _ : State) {
    f.Viewer.InvalidateAll(true, false);
    f.Viewer.FinishRendering();
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
