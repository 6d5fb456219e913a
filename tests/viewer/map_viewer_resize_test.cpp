// Growing the map area keeps the picture right: a translucent layer is not
// blended a second time over the kept copy of the picture.

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include "emf/emf_writer.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

std::vector<uint8_t> Picture(emf::TEmfColor Colour) {
  emf::TEmfWriter w({});
  w.SelectObject(w.CreateSolidBrush(Colour));
  w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 0, {0, 0, 0}));
  w.Rectangle({0, 0, 1000, 1000});
  w.SelectObject(w.CreateFont({.FaceName = u"DejaVu Sans", .Height = -80}));
  w.SetBackgroundTransparent(true);
  w.TextOut({100, 450}, u"Река");
  return w.Finish();
}

// An opaque layer under a translucent one that reaches beyond it, over the
// bare background, already within the smaller picture.
void FillDocument(TMapViewerData& Document) {
  Document.SetLayerCount(2);
  TMapViewerLayer& water = Document.Layer(0);
  water.Visible = 1;
  water.Transparency = 128;
  water.Extent = {50, 350, 550, 100};
  water.SetPicture(Picture({40, 90, 220}));
  TMapViewerLayer& land = Document.Layer(1);
  land.Visible = 1;
  land.Extent = {0, 400, 200, 0};
  land.SetPicture(Picture({240, 220, 180}));
}

// A shown control of that client size at one pixel per unit, drawn completely.
std::unique_ptr<TMapViewer> DrawnViewer(QSize Client) {
  auto viewer = std::make_unique<TMapViewer>();
  FillDocument(*viewer->Document());
  viewer->SetColor(Qt::white);
  viewer->show();
  viewer->resize(viewer->size() - viewer->viewport()->size() + Client);
  QApplication::processEvents();
  viewer->SetView({0, 400}, TZoomMode::zmNone, 1.0);
  viewer->FinishRendering();
  return viewer;
}

QImage ClientPicture(TMapViewer& Viewer) {
  return Viewer.GetContentBitmap().copy(0, 0, Viewer.ClientWidth(), Viewer.ClientHeight());
}

TEST(MapViewerResizeTest, AGrownPictureEqualsAFreshOne) {
  const QSize start(300, 200);
  for (const QSize grown : {QSize(520, 200), QSize(300, 380), QSize(520, 380)}) {
    SCOPED_TRACE(testing::Message() << grown.width() << "x" << grown.height());
    std::unique_ptr<TMapViewer> viewer = DrawnViewer(start);
    viewer->resize(viewer->size() - start + grown);
    QApplication::processEvents();
    viewer->FinishRendering();
    ASSERT_EQ(QSize(viewer->ClientWidth(), viewer->ClientHeight()), grown);
    const QImage resized = ClientPicture(*viewer);
    const QImage fresh = ClientPicture(*DrawnViewer(grown));
    // Agreement over the pixels drawn in either picture.
    int drawn = 0, differing = 0;
    for (int y = 0; y < grown.height(); ++y)
      for (int x = 0; x < grown.width(); ++x) {
        const QRgb a = resized.pixel(x, y) & 0xFFFFFF, b = fresh.pixel(x, y) & 0xFFFFFF;
        if (a == 0xFFFFFF && b == 0xFFFFFF) continue;
        ++drawn;
        if (a != b) ++differing;
      }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(differing, 0) << "of " << drawn << " drawn pixels";
  }
}

}  // namespace
}  // namespace orvix
