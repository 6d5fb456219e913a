// The tool prints the view a map window would show: the view it works out
// without a window is the window's own after the same fit.

#include <gtest/gtest.h>

#include <optional>

#include "tools/orvix/render_view.h"
#include "viewer/map_viewer.h"

namespace orvix {
namespace {

struct TFitCase {
  const char* Name;
  std::optional<TFlatRect> Rect;  // none: the whole map
  int Width, Height;
  double MinScale = 1e-9, MaxScale = 1e9;
  bool NoVisibleLayer = false;
};

// Two checked layers and, far off, an unchecked one that the whole map leaves out.
void SetUpMap(TMapViewerData& document, const TFitCase& c) {
  document.MinScale = c.MinScale;
  document.MaxScale = c.MaxScale;
  document.SetLayerCount(3);
  const TFlatRect extents[] = {{100, 900, 600, 300}, {400, 500, 1300, -200}, {90000, 91000, 91000, 90000}};
  for (int i = 0; i < 3; ++i) {
    document.Layer(i).Extent = extents[i];
    document.Layer(i).Visible = !c.NoVisibleLayer && i < 2;
  }
}

TEST(WindowView, IsTheMapWindowsViewAfterTheSameFit) {
  const TFitCase cases[] = {
      {"whole map, wide window", std::nullopt, 1280, 800},
      {"whole map, tall window", std::nullopt, 300, 900},
      {"a rectangle", TFlatRect{200, 400, 500, 100}, 640, 480},
      {"a vertical line", TFlatRect{250, 700, 250, 100}, 640, 480},
      {"a horizontal line", TFlatRect{100, 300, 900, 300}, 640, 480},
      {"a point fits nothing", TFlatRect{250, 300, 250, 300}, 640, 480},
      {"held at the map's largest scale", TFlatRect{200, 201, 201, 200}, 640, 480, 1e-9, 2.5},
      {"held at the map's smallest scale", std::nullopt, 640, 480, 3.0, 1e9},
      {"an empty map keeps the first view", std::nullopt, 640, 480, 1e-9, 1e9, true},
  };
  for (const TFitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMapViewer viewer;
    SetUpMap(*viewer.Document(), c);
    viewer.viewport()->resize(c.Width, c.Height);
    if (c.Rect)
      viewer.ZoomToRect(*c.Rect, TZoomMode::zmNone);
    else
      viewer.ZoomToFullExtent(TZoomMode::zmNone);
    const TViewport view = tool::WindowView(*viewer.Document(), c.Rect, c.Width, c.Height);
    EXPECT_DOUBLE_EQ(view.Scale, viewer.ViewScale());
    EXPECT_DOUBLE_EQ(view.Origin.X, viewer.ViewOrigin().X);
    EXPECT_DOUBLE_EQ(view.Origin.Y, viewer.ViewOrigin().Y);
    EXPECT_EQ(view.Width, c.Width);
    EXPECT_EQ(view.Height, c.Height);
  }
}

}  // namespace
}  // namespace orvix
