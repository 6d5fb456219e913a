// Redraws of packed maps in the map viewer, side by side in one run:
// `map_redraw_bench [--zoom N] MAP...` prints, for each bare map stream, the
// first complete drawing (pictures parsed on the way) and the best of five
// complete redraws of the whole map in a 1920 x 1080 map area, or of its
// middle N times closer, and each map's redraw as a ratio to the first one's. Band layers follow their
// entry as in the viewer (their Visible is stored so); the scale is the one
// the whole map is shown at. ORVIX_REDRAW_VECTORS=1 plays every layer, dense
// ones too, instead of drawing those from tiles (made in the background after
// the first drawing, before the redraws); ORVIX_REDRAW_SHOT=FILE.png
// keeps the last map's picture.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/file_stream.h"
#include "viewer/map_viewer.h"

namespace {

struct TTimes {
  double First = 0, Redraw = 0;
};

TTimes RedrawMs(const char* path, double zoom) {
  orvix::TMapViewer viewer;
  viewer.Raster().Enabled = !std::getenv("ORVIX_REDRAW_VECTORS");
  {
    orvix::TFileRegionStream map(path);
    viewer.Document()->LoadFromStream(map);
  }
  viewer.show();
  viewer.resize(viewer.size() - viewer.viewport()->size() + QSize(1920, 1080));
  QApplication::processEvents();
  viewer.ZoomToFullExtent(orvix::TZoomMode::zmNone);
  QElapsedTimer first;
  first.start();
  if (zoom != 1) {
    const orvix::TFlatPoint c = viewer.GetViewCenter();
    const double scale = viewer.ViewScale() * zoom;
    viewer.SetView({c.X - 960 / scale, c.Y + 540 / scale}, orvix::TZoomMode::zmNone, scale);
  }
  viewer.FinishRendering();  // the pictures shown parsed on the way
  TTimes times{first.nsecsElapsed() / 1e6, 1e300};
  // As while the first picture is looked at: the tiles of dense layers are made.
  viewer.Raster().WaitForTiles();
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    viewer.InvalidateAll(true, true);
    viewer.FinishRendering();
    times.Redraw = std::min(times.Redraw, t.nsecsElapsed() / 1e6);
  }
  if (const char* shot = std::getenv("ORVIX_REDRAW_SHOT")) viewer.GetContentBitmap().copy(0, 0, 1920, 1080).save(shot);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  int at = 1;
  double zoom = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--zoom") zoom = std::atof(argv[2]), at = 3;
  if (argc <= at || !(zoom > 0)) {
    std::fprintf(stderr, "map_redraw_bench [--zoom N] MAP...\n");
    return 2;
  }
  double first = 0;
  for (int i = at; i < argc; ++i) {
    const TTimes t = RedrawMs(argv[i], zoom);
    if (i == at) first = t.Redraw;
    std::printf("%s x%g: first drawing %.1f ms, redraw %.1f ms, %.2f x the first map's\n", argv[i], zoom, t.First,
                t.Redraw, t.Redraw / first);
  }
  return 0;
}
