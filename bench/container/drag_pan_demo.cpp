// One drag-pan step on the packed demo map at 1920 x 1080 against a full
// redraw of it: the step shows the picture shifted under the pointer, then
// shifts the content and draws only the strips that came into view. Read the
// step's time as a ratio of the full redraw's.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "base/file_stream.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"
#include "viewer/map_viewer.h"

namespace {

using namespace orvix;

struct TFixture {
  TFixture() {
    ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
    TFileRegionStream stream(ORVIX_DEMO_MAP);
    Viewer.Document()->LoadFromStream(stream);
    Viewer.show();
    for (int i = 0; i < 3 && (Viewer.ClientWidth() != 1920 || Viewer.ClientHeight() != 1080); ++i) {
      Viewer.resize(Viewer.width() + 1920 - Viewer.ClientWidth(),
                    Viewer.height() + 1080 - Viewer.ClientHeight());
      QApplication::processEvents();
    }
    Viewer.ZoomToFullExtent(TZoomMode::zmNone);
    // A view inside the map, so that every strip has something to draw.
    Viewer.ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
    Viewer.FinishRendering();
    TRefresher::Instance().Stop();
  }
  TMapViewer Viewer;
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_DemoFullRedraw(benchmark::State& State) {
  TMapViewer& v = Fixture().Viewer;
  State.counters["client"] = v.ClientWidth() * 10000 + v.ClientHeight();
  for (auto _ : State) {
    v.InvalidateAll(true, false);
    v.FinishRendering();
  }
}
BENCHMARK(BM_DemoFullRedraw)->Unit(benchmark::kMillisecond);

// Offset X, Y: one drag, back and forth so that the view stays put.
void BM_DemoDragPanStep(benchmark::State& State) {
  TMapViewer& v = Fixture().Viewer;
  TPoint offset{static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1))};
  for (auto _ : State) {
    v.DrawShifted(v.GetContentBitmap(), offset);  // what the window shows while dragging
    v.FinishDragPan(offset);
    v.FinishRendering();
    offset = {-offset.X, -offset.Y};
  }
}
BENCHMARK(BM_DemoDragPanStep)->Args({48, 0})->Args({0, 32})->Args({48, 32})->Unit(benchmark::kMillisecond);

// Only the drawing of a 48-pixel strip, without the shifts around it.
void BM_DemoStripOnly(benchmark::State& State) {
  TMapViewer& v = Fixture().Viewer;
  for (auto _ : State) {
    v.InvalidateContent({0, 0, 48, v.GetContentBitmap().height()}, true, false);
    v.FinishRendering();
  }
}
BENCHMARK(BM_DemoStripOnly)->Unit(benchmark::kMillisecond);

}  // namespace
