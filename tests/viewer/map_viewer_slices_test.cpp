// A layer too big for one time slice is drawn over several and comes out as
// drawn in one go; a view change during a pass starts the new view afresh.

#include <QApplication>
#include <gtest/gtest.h>

#include "container/deadline.h"
#include "emf/writer/emf_writer.h"
#include "tests/viewer/square_layers_viewer.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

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
    auto once = test::SquareLayersViewer({});
    once->SetView({100, 900}, TZoomMode::zmNone, scale);
    once->FinishRendering();
    auto sliced = test::SquareLayersViewer({});
    sliced->SetView({100, 900}, TZoomMode::zmNone, scale);
    EXPECT_GT(RenderInSlices(*sliced), 2);
    EXPECT_TRUE(ClientPicture(*sliced) == ClientPicture(*once));
  }
}

TEST(MapViewerSlicesTest, AViewChangeDuringAPassDrawsTheNewViewWhole) {
  auto fresh = test::SquareLayersViewer({});
  fresh->SetView({300, 700}, TZoomMode::zmNone, 1.5);
  fresh->FinishRendering();
  auto changed = test::SquareLayersViewer({});
  changed->SetView({0, 1000}, TZoomMode::zmNone, 0.4);
  changed->RenderPending(TickCount() + 1);
  ASSERT_FALSE(changed->ContentComplete());
  changed->SetView({300, 700}, TZoomMode::zmNone, 1.5);
  RenderInSlices(*changed);
  EXPECT_TRUE(ClientPicture(*changed) == ClientPicture(*fresh));
}

}  // namespace
}  // namespace orvix
