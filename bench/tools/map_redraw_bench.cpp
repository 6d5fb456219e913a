// Full-extent redraw of packed maps in the map viewer, side by side in one
// run: `map_redraw_bench MAP...` prints, for each bare map stream, the best
// of five complete redraws of the whole map in a 1920 x 1080 map area, and
// each map's time as a ratio to the first one's. Band layers follow their
// entry as in the viewer (their Visible is stored so); the scale is the one
// the whole map is shown at.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "document/file_stream.h"
#include "viewer/map_viewer.h"

namespace {

double RedrawMs(const char* path) {
  orvix::TMapViewer viewer;
  {
    orvix::TFileRegionStream map(path);
    viewer.Document()->LoadFromStream(map);
  }
  viewer.show();
  viewer.resize(viewer.size() - viewer.viewport()->size() + QSize(1920, 1080));
  QApplication::processEvents();
  viewer.ZoomToFullExtent(orvix::TZoomMode::zmNone);
  viewer.FinishRendering();  // pictures parsed, indexes built
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    viewer.InvalidateAll(true, true);
    viewer.FinishRendering();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "map_redraw_bench MAP...\n");
    return 2;
  }
  double first = 0;
  for (int i = 1; i < argc; ++i) {
    const double ms = RedrawMs(argv[i]);
    if (i == 1) first = ms;
    std::printf("%s: %.1f ms full-extent redraw, %.2f x the first\n", argv[i], ms, ms / first);
  }
  return 0;
}
