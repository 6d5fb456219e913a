// Level of detail on big synthetic maps, 1920 x 1080: the full-extent redraw
// and a wheel notch in and back out (each frame looked at until the tiles
// are made in the background), with the dense layers played as vectors
// and drawn from tiles, alternated in one run; the memory the tiles take;
// a layer of as many point markers alone (as a point layer's band layers of
// markers are); and the density at which copying a layer's tiles beats playing its records
// (what TLayerRaster::DenseRecordsPerPixel rests on). Sizes:
// `layer_raster_bench [objects...]` (default 10^5 10^6).

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/memory_stream.h"
#include "bench_timing.h"
#include "big_map.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"
#include "emf/writer/emf_writer.h"
#include "emf/writer/flat_to_picture.h"
#include "viewer/map_viewer.h"

namespace orvix::bench {
namespace {

// A layer of point markers alone, as the band layers of a point layer's
// markers are: small circles spread at random over the map.
std::vector<std::uint8_t> MarkersPicture(const TBigMap& Map, int Count) {
  const emf::TFlatToPicture mapping(Map.Extent, 30000);
  emf::TEmfWriter w(mapping.Setup());
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 0, {120, 20, 20}));
  w.SelectObject(w.CreateSolidBrush({230, 80, 60}));
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, mapping.LogicalWidth()), y(0, mapping.LogicalHeight());
  for (int i = 0; i < Count; ++i) w.Marker({x(random), y(random)}, Map.MarkerSize, emf::TEmfMarker::Circle);
  return w.Finish();
}

struct TWindow {
  QMainWindow Frame;
  TMapViewer* Viewer = new TMapViewer;
  // Markers: the map is one layer of that many markers instead.
  TWindow(const TBigMap& Map, bool Raster, int Markers = 0) {
    Frame.setCentralWidget(Viewer);
    Viewer->SetColor(Qt::white);
    Viewer->Raster().Enabled = Raster;
    if (Markers > 0) {
      TMapViewerData& d = *Viewer->Document();
      d.SetLayerCount(1);
      d.Layer(0).Visible = 1;
      d.Layer(0).Extent = Map.Extent;
      d.Layer(0).SetPicture(MarkersPicture(Map, Markers));
    } else {
      TMemoryStream stream(Map.Packed);
      Viewer->Document()->LoadFromStream(stream);
    }
    Frame.show();
    Frame.resize(Frame.size() - Viewer->viewport()->size() + kClient);
    QApplication::processEvents();
    TRefresher::Instance().Stop();
  }
};

struct TFigures {
  double FirstFull = 0, Full = 0, NotchIn = 0, NotchOut = 0;
  double Making = 0;  // the background making the full extent's tiles
  std::size_t TileBytes = 0, Tiles = 0;
};

double Redraw(TMapViewer& V) {
  return Ms([&] {
    V.InvalidateAll(true, false);
    V.FinishRendering();
  }, 1);
}

// A wheel notch at the centre of the view to its final frame: the zoom
// without its stretched preview, then the complete picture.
double Notch(TMapViewer& V, bool In) {
  const TPoint centre{V.ClientWidth() / 2, V.ClientHeight() / 2};
  return Ms([&] {
    if (In) V.ZoomInStep(centre, TZoomMode::zmNone, true);
    else V.ZoomOutStep(centre, TZoomMode::zmNone, true);
    V.FinishRendering();
  }, 1);
}

TFigures Measure(const TBigMap& Map, bool Raster, int Repeats, int Markers) {
  TWindow w(Map, Raster, Markers);
  TMapViewer& v = *w.Viewer;
  TFigures f;
  v.ZoomToFullExtent(TZoomMode::zmNone);
  f.FirstFull = Ms([&] { v.FinishRendering(); }, 1);
  // Each frame is looked at until the background has made its tiles.
  f.Making = Ms([&] { v.Raster().WaitForTiles(); }, 1);
  f.Full = f.NotchIn = f.NotchOut = 1e300;
  for (int i = 0; i < Repeats; ++i) {
    f.Full = std::min(f.Full, Redraw(v));
    // The first notch in finds no tiles at its scale; the way back does.
    const double in = Notch(v, true);
    if (i == 0) f.NotchIn = in;
    v.Raster().WaitForTiles();
    f.NotchOut = std::min(f.NotchOut, Notch(v, false));
  }
  f.TileBytes = v.Raster().Bytes();
  f.Tiles = v.Raster().TileCount();
  return f;
}

// Cost of a record played and of a pixel copied from tiles, on the
// polygons alone: the density of records per pixel where the two meet.
void BreakEven(const TBigMap& Map) {
  int polygons = 0;
  while (polygons < int(Map.Layers.size()) && Map.Layers[polygons].Kind != TBigMapLayer::TKind::Polygons) ++polygons;
  double ms[2];
  for (const bool raster : {false, true}) {
    TWindow w(Map, raster);
    w.Viewer->Raster().RecordsPerPixel = 0;
    TMapViewerData& d = *w.Viewer->Document();
    for (int i = 0; i < d.LayerCount(); ++i) d.Layer(i).Visible = i == polygons;
    w.Viewer->ZoomToFullExtent(TZoomMode::zmNone);
    w.Viewer->FinishRendering();
    w.Viewer->Raster().WaitForTiles();
    ms[raster] = 1e300;
    for (int i = 0; i < 5; ++i) ms[raster] = std::min(ms[raster], Redraw(*w.Viewer));
  }
  const double records = double(Map.Layers[polygons].Items.size());
  const double pixels = double(kClient.width()) * kClient.height();
  const double perRecordNs = ms[0] * 1e6 / records, perPixelNs = ms[1] * 1e6 / pixels;
  std::printf("  polygons alone: played %.1f ms (%.0f ns a record), from tiles %.1f ms (%.2f ns a pixel of the "
              "window): tiles pay from %.4f records per pixel\n",
              ms[0], perRecordNs, ms[1], perPixelNs, perPixelNs / perRecordNs);
}

// Markers: the figures of a layer of that many markers alone, on the extent of Map.
void Run(const TBigMap& map, int Objects, int Markers) {
  if (Markers > 0) std::printf("\n%d markers alone\n", Markers);
  else std::printf("\n%d objects (inflated %.1f MB)\n", Objects, map.InflatedBytes / 1e6);
  const int repeats = Objects <= 100000 ? 5 : 3;
  // Alternated, so that a neighbour's load falls on both alike.
  const auto best = [](TFigures& Best, const TFigures& F) {
    Best.FirstFull = std::min(Best.FirstFull, F.FirstFull);
    Best.Making = std::min(Best.Making, F.Making);
    Best.Full = std::min(Best.Full, F.Full);
    Best.NotchIn = std::min(Best.NotchIn, F.NotchIn);
    Best.NotchOut = std::min(Best.NotchOut, F.NotchOut);
    Best.TileBytes = F.TileBytes;
    Best.Tiles = F.Tiles;
  };
  TFigures vectors{1e300, 1e300, 1e300, 1e300, 1e300}, tiles{1e300, 1e300, 1e300, 1e300, 1e300};
  for (int round = 0; round < 3; ++round) {
    best(vectors, Measure(map, false, repeats, Markers));
    best(tiles, Measure(map, true, repeats, Markers));
  }
  const auto line = [](const char* name, double before, double after) {
    std::printf("  %-34s vectors %8.1f ms, tiles %8.1f ms: %5.2fx\n", name, before, after, before / after);
  };
  line("full extent, first frame", vectors.FirstFull, tiles.FirstFull);
  line("full extent, redraw", vectors.Full, tiles.Full);
  line("wheel notch in (a new scale)", vectors.NotchIn, tiles.NotchIn);
  line("wheel notch back out", vectors.NotchOut, tiles.NotchOut);
  std::printf("  tiles kept: %zu, %.1f MiB (budget %.0f MiB); the full extent's made in the background in %.1f ms\n",
              tiles.Tiles, tiles.TileBytes / 1048576.0, TLayerRaster::kDefaultBudget / 1048576.0, tiles.Making);
  if (Markers == 0) BreakEven(map);
}

}  // namespace
}  // namespace orvix::bench

int main(int argc, char** argv) {
  orvix::bench::OffscreenUnlessAsked();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  orvix::ZoomAnimation().Style = orvix::TZoomAnimationStyle::zsNone;
  const std::vector<int> sizes = orvix::bench::SizesFrom(argc, argv, 1, {100000, 1000000});
  for (int n : sizes) {
    const orvix::bench::TBigMap map = orvix::bench::MakeBigMap(n);
    orvix::bench::Run(map, n, 0);
    orvix::bench::Run(map, n, n);
  }
  return 0;
}
