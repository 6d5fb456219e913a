// Cost of the container's drawing paths on a 1024 x 768 client: a full
// content pass, a pure pan that redraws only the uncovered strip, and a
// window paint that only copies bitmaps, and a drag of the picture. Compare
// them as ratios.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "container/pattern_container.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"

namespace {

using namespace orvix;

struct TFixture {
  TFixture() {
    ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
    Container.Extent = {0, 3000, 4000, 0};
    Container.CellSize = 20;  // 30000 cells: drawing dominates
    Container.show();
    Container.resize(1024 + Container.width() - Container.ClientWidth(),
                     768 + Container.height() - Container.ClientHeight());
    QApplication::processEvents();
    Container.SetView({0, 3000}, TZoomMode::zmNone, 1);
    Container.FinishRendering();
    TRefresher::Instance().Stop();
  }
  TPatternContainer Container;
};

TFixture& Fixture() {
  // Widgets need an application; the benchmark library owns main().
  static int argc = 1;
  static char name[] = "container_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  static TFixture fixture;
  return fixture;
}

void BM_FullRedraw(benchmark::State& State) {
  TPatternContainer& c = Fixture().Container;
  for (auto _ : State) {
    c.InvalidateAll(true, false);
    c.FinishRendering();
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_PurePan16(benchmark::State& State) {
  TPatternContainer& c = Fixture().Container;
  double dx = 16;
  for (auto _ : State) {
    c.PanBy(nullptr, TZoomMode::zmNone, dx, 0);
    c.FinishRendering();
    dx = -dx;
  }
}
BENCHMARK(BM_PurePan16)->Unit(benchmark::kMillisecond);

// A drag of the picture: the shifted preview, then the shift of the content
// and the strips that came into view.
void BM_DragPanStep(benchmark::State& State) {
  TPatternContainer& c = Fixture().Container;
  TPoint offset{static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1))};
  for (auto _ : State) {
    c.DrawShifted(c.GetContentBitmap(), offset);
    c.FinishDragPan(offset);
    c.FinishRendering();
    offset = {-offset.X, -offset.Y};
  }
}
BENCHMARK(BM_DragPanStep)->Args({16, 0})->Args({16, 12})->Unit(benchmark::kMillisecond);

void BM_WindowPaint(benchmark::State& State) {
  TPatternContainer& c = Fixture().Container;
  for (auto _ : State) c.viewport()->repaint();
}
BENCHMARK(BM_WindowPaint)->Unit(benchmark::kMillisecond);

}  // namespace
