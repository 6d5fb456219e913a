// Level of detail: a layer whose records crowd the view is drawn from tiles
// of its pixels, made in the background after a pass played it, and the
// picture is the one its records draw, on redraws and pans and through a
// translucent layer's buffer; sparse maps, zooms past the density and
// pictures whose pixels depend on what lies beneath stay vectors.

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "base/file_stream.h"
#include "container/deadline.h"
#include "emf/writer/emf_writer.h"
#include "tests/support/image_compare.h"
#include "tests/viewer/square_layers_viewer.h"
#include "viewer/map_printer.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// Two layers dense enough for tiles at the whole view.
std::unique_ptr<TMapViewer> DenseViewer(bool raster, QSize client = {400, 300}) {
  return test::SquareLayersViewer({.Squares = 40000, .ColourEvery = 100, .Client = client, .Raster = raster});
}

QImage ClientPicture(TMapViewer& Viewer) {
  return Viewer.GetContentBitmap().copy(0, 0, Viewer.ClientWidth(), Viewer.ClientHeight()).convertToFormat(
      QImage::Format_ARGB32);
}

QImage Drawn(TMapViewer& Viewer, const TFlatPoint& Origin, double Scale) {
  Viewer.SetView(Origin, TZoomMode::zmNone, Scale);
  Viewer.InvalidateAll(true, false);
  Viewer.FinishRendering();
  return ClientPicture(Viewer);
}

// The measure the goldens are held to: agreement over the pixels drawn in either.
void ExpectSamePicture(const QImage& Raster, const QImage& Vectors, const char* Name) {
  const test::ImageAgreement agreement = test::CompareImages(Raster, Vectors, test::kColourTolerance, qRgb(255, 255, 255));
  ASSERT_TRUE(agreement.sameSize);
  if (agreement.Worst() < 0.99)
    test::SaveDiffImage(Raster, Vectors, QDir(ORVIX_TEST_OUTPUT_DIR).filePath(QString("layer_raster_%1.png").arg(Name)));
  EXPECT_GE(agreement.Worst(), 0.99) << Name << ": of " << agreement.drawn << " drawn pixels";
  // Tiles are made at the view's own mapping: not a pixel moves. (At the
  // view's edges a play of the view alone may miss a pixel of a shape just
  // outside, which the tile beyond the edge draws.)
  const QRect inside = Raster.rect().adjusted(3, 3, -3, -3);
  EXPECT_TRUE(Raster.copy(inside) == Vectors.copy(inside)) << Name;
}

TEST(LayerRasterTest, DenseLayersFromTilesLookAsTheirRecordsDraw) {
  auto vectors = DenseViewer(false);
  auto raster = DenseViewer(true);
  TLayerRaster& tiles = raster->Raster();
  const struct {
    const char* Name;
    TFlatPoint Origin;
    bool Made;  // tiles this view needs are missing: played, then made
  } views[] = {
      {"first", {-50, 1050}, true}, {"panned", {600, 1050}, true}, {"back", {-50, 1050}, false},
      {"corner", {400, 900}, false},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.Name);
    const QImage expected = Drawn(*vectors, v.Origin, 0.3);
    const std::uint64_t made = tiles.TilesMade;
    const QImage first = Drawn(*raster, v.Origin, 0.3);
    tiles.WaitForTiles();
    EXPECT_EQ(tiles.TilesMade > made, v.Made);
    ExpectSamePicture(first, expected, v.Name);
    const std::uint64_t drawn = tiles.TilesDrawn;
    ExpectSamePicture(Drawn(*raster, v.Origin, 0.3), expected, v.Name);
    EXPECT_GT(tiles.TilesDrawn, drawn);
  }
  EXPECT_EQ(vectors->Raster().TilesMade, 0u);
}

// A pass interrupted by a new view makes no tiles for the view it left.
TEST(LayerRasterTest, AnUnfinishedPassMakesNoTiles) {
  auto raster = DenseViewer(true);
  raster->SetView({-50, 1050}, TZoomMode::zmNone, 0.3);
  raster->RenderPending(TickCount() + 1);
  ASSERT_FALSE(raster->ContentComplete());
  Drawn(*raster, {-50, 1050}, 0.32);
  raster->Raster().WaitForTiles();
  const std::uint64_t made = raster->Raster().TilesMade;
  EXPECT_GT(made, 0u);
  // Only the finished view's tiles: the first view is still played.
  const std::uint64_t drawn = raster->Raster().TilesDrawn;
  Drawn(*raster, {-50, 1050}, 0.3);
  EXPECT_EQ(raster->Raster().TilesDrawn, drawn);
}

// Printing plays the records whatever the screen does.
TEST(LayerRasterTest, PrintingNeverUsesTiles) {
  auto raster = DenseViewer(true);
  Drawn(*raster, {-50, 1050}, 0.3);
  raster->Raster().WaitForTiles();
  const std::uint64_t made = raster->Raster().TilesMade, drawn = raster->Raster().TilesDrawn;
  ASSERT_GT(made, 0u);
  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath("map.pdf"));
  PrintMapPage(printer, PrintJobOf(*raster));
  EXPECT_EQ(raster->Raster().TilesMade, made);
  EXPECT_EQ(raster->Raster().TilesDrawn, drawn);
}

// Zoomed in, the records thin out below the density and are drawn as vectors.
TEST(LayerRasterTest, ZoomedInPastTheDensityTheLayersAreVectors) {
  auto raster = DenseViewer(true);
  Drawn(*raster, {-50, 1050}, 0.3);
  raster->Raster().WaitForTiles();
  const std::uint64_t made = raster->Raster().TilesMade, drawn = raster->Raster().TilesDrawn;
  ASSERT_GT(made, 0u);
  auto vectors = DenseViewer(false);
  ExpectSamePicture(Drawn(*raster, {400, 600}, 2.4), Drawn(*vectors, {400, 600}, 2.4), "zoomed");
  raster->Raster().WaitForTiles();
  EXPECT_EQ(raster->Raster().TilesMade, made);
  EXPECT_EQ(raster->Raster().TilesDrawn, drawn);
}

// Pictures whose pixels depend on what lies beneath or on the device's
// origin are played, however dense.
TEST(LayerRasterTest, PicturesNotOfOpaquePixelsAreNeverTiled) {
  const struct {
    const char* Name;
    std::function<void(emf::TEmfWriter&)> Style;
  } cases[] = {
      {"plain squares", [](emf::TEmfWriter&) {}},
      {"hatched brush", [](emf::TEmfWriter& W) { W.SelectObject(W.CreateHatchBrush(emf::TEmfHatch::Cross, {200, 0, 0})); }},
      {"text", [](emf::TEmfWriter& W) { W.TextOut({10, 10}, u"Подпись"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    emf::TEmfWriter w({});
    c.Style(w);
    for (int i = 0; i < 4000; ++i) w.Rectangle({i % 100 * 10, i / 100 * 10 % 1000, i % 100 * 10 + 8, i / 100 * 10 % 1000 + 8});
    const auto picture = emf::TEmfPicture::Parse(w.Finish());
    QImage canvas(300, 300, QImage::Format_RGB32);
    QPainter painter(&canvas);
    TLayerRaster raster;
    EXPECT_EQ(raster.Suits(painter, *picture, QRectF(0, 0, 100, 100), QRectF(0, 0, 300, 300)),
              c.Name == std::string("plain squares"));
  }
}

// The demo's layers are sparse: never drawn from tiles. Forced to tiles
// wherever its pictures allow, it still matches its golden.
TEST(LayerRasterTest, TheSparseDemoNeverUsesTilesAndForcedStillMatchesItsGolden) {
  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced);
    TMapViewer viewer;
    {
      TFileRegionStream map(ORVIX_DEMO_MAP);
      viewer.Document()->LoadFromStream(map);
    }
    if (forced) viewer.Raster().RecordsPerPixel = 0;
    viewer.SetColor(QColor::fromRgb(0xCF, 0xE3, 0xF2));
    viewer.show();
    viewer.resize(viewer.size() - viewer.viewport()->size() + QSize(960, 640));
    QApplication::processEvents();
    viewer.ZoomToFullExtent(TZoomMode::zmNone);
    viewer.FinishRendering();
    viewer.Raster().WaitForTiles();
    const std::uint64_t made = viewer.Raster().TilesMade, drawn = viewer.Raster().TilesDrawn;
    viewer.InvalidateAll(true, false);
    viewer.FinishRendering();
    const QImage picture = ClientPicture(viewer);
    if (!forced) {
      const TFlatPoint centre = viewer.GetViewCenter();
      for (const double zoom : {2.0, 8.0}) {
        viewer.CenterOn(centre, TZoomMode::zmNone, viewer.ViewScale() * zoom);
        viewer.FinishRendering();
        viewer.Raster().WaitForTiles();
      }
      EXPECT_EQ(viewer.Raster().TilesMade, 0u);
      EXPECT_EQ(viewer.Raster().TilesDrawn, 0u);
      continue;
    }
    EXPECT_EQ(viewer.Raster().TilesMade, made);
    EXPECT_GT(viewer.Raster().TilesDrawn, drawn);
    const QImage golden = QImage(ORVIX_SOURCE_DIR "/tests/viewer/data/demo_960x640.png").convertToFormat(QImage::Format_ARGB32);
    const test::ImageAgreement agreement =
        test::CompareImages(picture, golden, test::kColourTolerance, qRgb(0xCF, 0xE3, 0xF2));
    EXPECT_GE(agreement.Worst(), 0.995) << "of " << agreement.drawn << " drawn pixels";
  }
}

// However many views are seen, the tiles kept stay within the budget, the
// oldest going first.
TEST(LayerRasterTest, TheTilesKeptStayWithinTheBudget) {
  auto raster = DenseViewer(true);
  raster->Raster().SetBudget(std::size_t(3) << 20);
  for (int i = 0; i < 12; ++i) {
    Drawn(*raster, {-50.0 + i * 37, 1050.0 - i * 23}, 0.3 + i * 0.005);
    raster->Raster().WaitForTiles();
    EXPECT_LE(raster->Raster().Bytes(), raster->Raster().Budget());
  }
  EXPECT_GT(raster->Raster().TilesMade, raster->Raster().TileCount());
}

}  // namespace
}  // namespace orvix
