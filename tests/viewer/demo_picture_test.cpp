// The map control draws the demo map as it always has: every layer in its
// place, in its order, with its transparency. Compared with a kept picture
// over the pixels drawn in either; ORVIX_UPDATE_GOLDENS=1 writes the picture
// anew after an intended change (look at it before committing it).

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "base/file_stream.h"
#include "tests/support/image_compare.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

const QString kGolden = QStringLiteral(ORVIX_SOURCE_DIR "/tests/viewer/data/demo_960x640.png");

// The demo in a control of that client size, fitted as at the viewer's start.
QImage DemoPicture(QSize Client, const std::function<void(TMapViewerData&)>& Change = {}) {
  TMapViewer viewer;
  {
    TFileRegionStream map(ORVIX_DEMO_MAP);
    viewer.Document()->LoadFromStream(map);
  }
  if (Change) Change(*viewer.Document());
  viewer.SetColor(QColor::fromRgb(0xCF, 0xE3, 0xF2));
  viewer.show();
  viewer.resize(viewer.size() - viewer.viewport()->size() + Client);
  QApplication::processEvents();
  viewer.ZoomToFullExtent(TZoomMode::zmNone);
  viewer.FinishRendering();
  return viewer.GetContentBitmap().copy(0, 0, viewer.ClientWidth(), viewer.ClientHeight()).convertToFormat(
      QImage::Format_ARGB32);
}

TEST(DemoPictureTest, TheDemoLooksAsItDid) {
  const QImage picture = DemoPicture({960, 640});
  if (qEnvironmentVariableIsSet("ORVIX_UPDATE_GOLDENS")) {
    ASSERT_TRUE(picture.save(kGolden));
    GTEST_SKIP() << "wrote " << kGolden.toStdString();
  }
  const QImage golden(kGolden);
  ASSERT_FALSE(golden.isNull()) << kGolden.toStdString();
  const test::ImageAgreement agreement =
      test::CompareImages(picture, golden.convertToFormat(QImage::Format_ARGB32), test::kColourTolerance,
                          qRgb(0xCF, 0xE3, 0xF2));
  ASSERT_TRUE(agreement.sameSize);
  if (agreement.Worst() < 0.995)
    test::SaveDiffImage(picture, golden, QDir(ORVIX_TEST_OUTPUT_DIR).filePath("demo_picture_diff.png"));
  EXPECT_GE(agreement.Worst(), 0.995) << "of " << agreement.drawn << " drawn pixels";
}

// The layers of shapes follow the label layers of the scale bands, which have no objects.
int FirstShapeLayer(const TMapViewerData& D) {
  int i = 0;
  while (i < D.LayerCount() && D.Layer(i).ObjectCount() == 0) ++i;
  return i;
}

// The golden is only worth something if it sees the layers: the same picture
// without its top layer, or with its countries translucent, fails it.
TEST(DemoPictureTest, TheComparisonSeesEachLayer) {
  const QImage golden = QImage(kGolden).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(golden.isNull());
  const struct {
    const char* Name;
    std::function<void(TMapViewerData&)> Change;
  } changes[] = {
      {"cities hidden, with their labels",
       [](TMapViewerData& D) {
         const std::string cities = D.Layer(FirstShapeLayer(D)).Name;
         for (int i = 0; i < D.LayerCount(); ++i)
           if (D.Layer(i).Name.starts_with(cities)) D.Layer(i).Visible = 0;
       }},
      // The countries are the bottom layer.
      {"countries translucent", [](TMapViewerData& D) { D.Layer(D.LayerCount() - 1).Transparency = 128; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    const test::ImageAgreement agreement =
        test::CompareImages(DemoPicture({960, 640}, c.Change), golden, test::kColourTolerance, qRgb(0xCF, 0xE3, 0xF2));
    EXPECT_LT(agreement.Worst(), 0.995);
  }
}

}  // namespace
}  // namespace orvix
