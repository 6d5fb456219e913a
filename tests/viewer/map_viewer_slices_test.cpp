// A layer too big for one time slice is drawn over several and comes out as
// drawn in one go; a view change during a pass starts the new view afresh.

#include <QApplication>
#include <gtest/gtest.h>

#include "container/deadline.h"
#include "emf/writer/emf_writer.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

// Many small outlined squares in changing colours over the whole picture.
std::vector<uint8_t> Squares(int Count, int Seed) {
  emf::TEmfWriter w({});
  for (int i = 0; i < Count; ++i) {
    if (i % 50 == 0) {
      const auto c = uint8_t((i / 50 * 37 + Seed) % 256);
      w.SelectObject(w.CreateSolidBrush({c, uint8_t(255 - c), 128}));
      w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 3, {0, 0, uint8_t(c / 2)}));
    }
    const int x = (i * 7919 + Seed) % 990, y = (i * 104729 + Seed) % 990;
    w.Rectangle({x, y, x + 12, y + 9});
  }
  return w.Finish();
}

// An opaque layer under a translucent one (drawn through the layer buffer).
std::unique_ptr<TMapViewer> ShownViewer() {
  auto viewer = std::make_unique<TMapViewer>();
  TMapViewerData& document = *viewer->Document();
  document.SetLayerCount(2);
  for (int i = 0; i < 2; ++i) {
    TMapViewerLayer& layer = document.Layer(i);
    layer.Visible = 1;
    layer.Transparency = i == 0 ? 100 : 0;
    layer.Extent = {0, 1000, 1000, 0};
    layer.SetPicture(Squares(20000, i * 11));
  }
  viewer->SetColor(Qt::white);
  viewer->show();
  viewer->resize(viewer->size() - viewer->viewport()->size() + QSize(400, 300));
  QApplication::processEvents();
  return viewer;
}

QImage ClientPicture(TMapViewer& Viewer) {
  return Viewer.GetContentBitmap().copy(0, 0, Viewer.ClientWidth(), Viewer.ClientHeight());
}

// Renders in slices of about a millisecond; returns how many it took.
int RenderInSlices(TMapViewer& Viewer) {
  int slices = 0;
  while (!Viewer.ContentComplete() && slices < 100000) {
    Viewer.RenderPending(TickCount() + 1);
    ++slices;
  }
  return slices;
}

TEST(MapViewerSlicesTest, ALayerDrawnInSlicesEqualsOneDrawnInOneGo) {
  for (const double scale : {0.3, 2.0}) {
    SCOPED_TRACE(scale);
    auto once = ShownViewer();
    once->SetView({100, 900}, TZoomMode::zmNone, scale);
    once->FinishRendering();
    auto sliced = ShownViewer();
    sliced->SetView({100, 900}, TZoomMode::zmNone, scale);
    EXPECT_GT(RenderInSlices(*sliced), 2);
    EXPECT_TRUE(ClientPicture(*sliced) == ClientPicture(*once));
  }
}

TEST(MapViewerSlicesTest, AViewChangeDuringAPassDrawsTheNewViewWhole) {
  auto fresh = ShownViewer();
  fresh->SetView({300, 700}, TZoomMode::zmNone, 1.5);
  fresh->FinishRendering();
  auto changed = ShownViewer();
  changed->SetView({0, 1000}, TZoomMode::zmNone, 0.4);
  changed->RenderPending(TickCount() + 1);
  ASSERT_FALSE(changed->ContentComplete());
  changed->SetView({300, 700}, TZoomMode::zmNone, 1.5);
  RenderInSlices(*changed);
  EXPECT_TRUE(ClientPicture(*changed) == ClientPicture(*fresh));
}

}  // namespace
}  // namespace orvix
