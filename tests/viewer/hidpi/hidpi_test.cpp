// The map drawn at a scale factor of 2: every bitmap of the control holds
// device pixels, and the picture has detail finer than a logical pixel
// instead of being a blown-up copy of the 1x picture.

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_stream.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"
#include "ui/cursor_catalogue.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// Before the application exists: the screen reports a pixel ratio of 2.
[[maybe_unused]] const bool kScaled = [] {
  setenv("QT_SCALE_FACTOR", "2", 1);
  return true;
}();

// Share of the 2x2 device-pixel blocks, among those not plain background,
// whose four pixels differ: 0 for a picture enlarged from logical pixels.
double DetailShare(const QImage& Image, QRgb Background) {
  int drawn = 0, detailed = 0;
  for (int y = 0; y + 1 < Image.height(); y += 2)
    for (int x = 0; x + 1 < Image.width(); x += 2) {
      const QRgb a = Image.pixel(x, y), b = Image.pixel(x + 1, y), c = Image.pixel(x, y + 1),
                 d = Image.pixel(x + 1, y + 1);
      if (a == Background && b == Background && c == Background && d == Background) continue;
      ++drawn;
      if (a != b || a != c || a != d) ++detailed;
    }
  return drawn ? double(detailed) / drawn : 0;
}

TEST(HighDpi, TheContentHoldsDevicePixelsAndIsDrawnAtThatResolution) {
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
  TMapViewer viewer;
  TFileRegionStream stream(ORVIX_DEMO_MAP);
  viewer.Document()->LoadFromStream(stream);
  viewer.SetColor(QColor(0xCF, 0xE3, 0xF2));
  viewer.resize(500, 400);
  viewer.show();
  QApplication::processEvents();
  ASSERT_DOUBLE_EQ(viewer.devicePixelRatioF(), 2.0);
  viewer.ZoomToFullExtent(TZoomMode::zmNone);
  viewer.FinishRendering();

  const QImage& content = viewer.GetContentBitmap();
  EXPECT_DOUBLE_EQ(content.devicePixelRatio(), 2.0);
  EXPECT_EQ(content.width(), 2 * int(content.deviceIndependentSize().width()));
  EXPECT_GE(content.deviceIndependentSize().width(), viewer.ClientWidth());
  EXPECT_GE(content.deviceIndependentSize().height(), viewer.ClientHeight());
  EXPECT_DOUBLE_EQ(viewer.GetOverlayBitmap().devicePixelRatio(), 2.0);
  // Lines and labels: a good share of the drawn blocks has detail of its own
  // (none has in a picture enlarged from logical pixels; the filled countries
  // of the demo are plain within).
  EXPECT_GT(DetailShare(content.copy(0, 0, 2 * viewer.ClientWidth(), 2 * viewer.ClientHeight()),
                        QColor(0xCF, 0xE3, 0xF2).rgb()),
            0.1);
  // What the window shows is the same device-pixel picture.
  const QImage shown = viewer.viewport()->grab().toImage();
  EXPECT_EQ(shown.size(), QSize(2 * viewer.ClientWidth(), 2 * viewer.ClientHeight()));
  EXPECT_GT(DetailShare(shown, QColor(0xCF, 0xE3, 0xF2).rgb()), 0.1);
  shown.save(QStringLiteral(ORVIX_TEST_OUTPUT_DIR "/hidpi_demo_2x.png"));
  TRefresher::Instance().Stop();
}

// Layers drawn from tiles (wherever their pictures allow) hold the device
// pixels their records draw.
TEST(HighDpi, LayersFromTilesEqualTheirRecordsInDevicePixels) {
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
  QImage pictures[2];
  for (const bool tiles : {false, true}) {
    TMapViewer viewer;
    TFileRegionStream stream(ORVIX_DEMO_MAP);
    viewer.Document()->LoadFromStream(stream);
    viewer.Raster().Enabled = tiles;
    viewer.Raster().RecordsPerPixel = 0;
    viewer.SetColor(QColor(0xCF, 0xE3, 0xF2));
    viewer.resize(500, 400);
    viewer.show();
    QApplication::processEvents();
    viewer.ZoomToFullExtent(TZoomMode::zmNone);
    viewer.FinishRendering();
    viewer.Raster().WaitForTiles();
    viewer.InvalidateAll(true, false);
    viewer.FinishRendering();
    EXPECT_EQ(viewer.Raster().TilesDrawn > 0, tiles);
    pictures[tiles] = viewer.GetContentBitmap().copy(0, 0, 2 * viewer.ClientWidth(), 2 * viewer.ClientHeight());
  }
  // The edges aside, where a play of the view alone may miss a pixel of a
  // shape just outside.
  const QRect inside = pictures[0].rect().adjusted(6, 6, -6, -6);
  EXPECT_TRUE(pictures[0].copy(inside) == pictures[1].copy(inside));
  TRefresher::Instance().Stop();
}

TEST(HighDpi, APanKeepsThePictureEqualToAFreshOne) {
  ZoomAnimation().Style = TZoomAnimationStyle::zsNone;
  TMapViewer viewer;
  TFileRegionStream stream(ORVIX_DEMO_MAP);
  viewer.Document()->LoadFromStream(stream);
  viewer.resize(500, 400);
  viewer.show();
  QApplication::processEvents();
  viewer.ZoomToFullExtent(TZoomMode::zmNone);
  viewer.ZoomInStep(std::nullopt, TZoomMode::zmNone, false);
  viewer.FinishRendering();
  // A pan along one axis shifts the kept device pixels and draws the strip.
  viewer.PanBy(nullptr, TZoomMode::zmNone, 40 / viewer.ViewScale(), 0);
  viewer.FinishRendering();
  const QImage panned = viewer.GetContentBitmap().copy(0, 0, 2 * viewer.ClientWidth(), 2 * viewer.ClientHeight());
  viewer.InvalidateAll(true, false);
  viewer.FinishRendering();
  const QImage fresh = viewer.GetContentBitmap().copy(0, 0, 2 * viewer.ClientWidth(), 2 * viewer.ClientHeight());
  int differing = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) differing += panned.pixel(x, y) != fresh.pixel(x, y);
  // Antialiased edges at the strip's border may differ by a shade.
  EXPECT_LT(differing, fresh.width() * 4);
  TRefresher::Instance().Stop();
}

TEST(HighDpi, PictureCursorsKeepTheirLogicalSize) {
  TMapViewer viewer;
  viewer.resize(300, 200);
  viewer.show();
  QApplication::processEvents();
  int pictures = 0;
  for (int mode = 2; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    viewer.SetModeNumber(mode);
    viewer.UpdateCursor();
    const QCursor cursor = viewer.viewport()->cursor();
    if (cursor.shape() != Qt::BitmapCursor) continue;
    ++pictures;
    const QPixmap picture = cursor.pixmap();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_EQ(picture.width(), 64);
  }
  EXPECT_GT(pictures, 0);
  // The hot spot is a pixel of the enlarged picture: the zoom cursor's lens
  // centre and the hand's middle stay under the pointer.
  for (const auto& [mode, number] : {std::pair{2, 102}, std::pair{4, 100}}) {
    SCOPED_TRACE(number);
    viewer.SetModeNumber(mode);
    viewer.UpdateCursor();
    EXPECT_EQ(viewer.viewport()->cursor().hotSpot(), ScreenCursor(number).hotSpot() * 2);
  }
}

}  // namespace
}  // namespace orvix
