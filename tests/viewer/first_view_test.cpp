// The first view shows the whole map, centred, in the map area's final size.

#include <QApplication>
#include <QListView>
#include <QTest>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "qt_test_support.h"
#include "viewer/main_window.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

std::vector<uint8_t> PackedMap(const TFlatRect& Extent) {
  TMapViewerData document;
  document.SetLayerCount(1);
  document.Layer(0).Visible = 1;
  document.Layer(0).Extent = Extent;
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

using test::StartupWith;

double FittedScale(const TMapViewer& Viewer, const TFlatRect& Extent) {
  return std::min(Viewer.ClientWidth() / (Extent.Right - Extent.Left), Viewer.ClientHeight() / (Extent.Top - Extent.Bottom));
}

// The fit follows a resize from a zero timer, which may come some turns of
// the event loop after the resize itself on a busy machine.
void WaitForTheFit(TMapViewer& Viewer, const TFlatRect& Extent) {
  // The assertions that follow say what is wrong when it never comes.
  (void)QTest::qWaitFor([&] { return std::abs(Viewer.ViewScale() - FittedScale(Viewer, Extent)) <= 1e-9 * FittedScale(Viewer, Extent); },
                  2000);
}

// The map fills the client area in one direction and is centred in both.
void ExpectFittedAndCentred(TMapViewer& Viewer, const TFlatRect& Extent) {
  const TFlatRect view = Viewer.GetViewRect();
  const double w = Extent.Right - Extent.Left, h = Extent.Top - Extent.Bottom;
  const double scale = std::min(Viewer.ClientWidth() / w, Viewer.ClientHeight() / h);
  EXPECT_NEAR(Viewer.ViewScale(), scale, scale * 1e-9);
  EXPECT_NEAR((view.Left + view.Right) / 2, (Extent.Left + Extent.Right) / 2, 1 / scale);
  EXPECT_NEAR((view.Top + view.Bottom) / 2, (Extent.Top + Extent.Bottom) / 2, 1 / scale);
}

TEST(FirstViewTest, TheWholeMapIsFittedToTheFinalSizeOfTheWindow) {
  const struct {
    const char* Name;
    TFlatRect Extent;
  } maps[] = {{"tall", {0, 1000, 100, 0}}, {"wide", {0, 100, 1000, 0}}};
  for (const auto& map : maps) {
    SCOPED_TRACE(map.Name);
    TOrvixViewerForm form(StartupWith(PackedMap(map.Extent)));
    form.resize(800, 600);
    form.show();
    WaitForTheFit(*form.MapViewer, map.Extent);
    ExpectFittedAndCentred(*form.MapViewer, map.Extent);
    // The window manager gives the window its final size only after it shows.
    form.resize(780, 560);
    WaitForTheFit(*form.MapViewer, map.Extent);
    ExpectFittedAndCentred(*form.MapViewer, map.Extent);
  }
}

TEST(FirstViewTest, OnceTheUserActsTheViewStaysWhenTheMapAreaIsResized) {
  const struct {
    const char* Name;
    std::function<void(TOrvixViewerForm&)> Act;
  } acts[] = {
      {"zooms in", [](TOrvixViewerForm& Form) { Form.MapViewer->ZoomInStep(std::nullopt, TZoomMode::zmNone, false); }},
      {"presses on the layer list", [](TOrvixViewerForm& Form) {
         QTest::mousePress(Form.ListView->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
         QTest::mouseRelease(Form.ListView->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
       }},
  };
  for (const auto& act : acts) {
    SCOPED_TRACE(act.Name);
    TOrvixViewerForm form(StartupWith(PackedMap({0, 100, 1000, 0})));
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();
    act.Act(form);
    const double scale = form.MapViewer->ViewScale();
    const TFlatPoint origin = form.MapViewer->ViewOrigin();
    form.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(form.MapViewer->ViewScale(), scale);
    EXPECT_EQ(form.MapViewer->ViewOrigin().X, origin.X);
    EXPECT_EQ(form.MapViewer->ViewOrigin().Y, origin.Y);
  }
}

}  // namespace
}  // namespace orvix
