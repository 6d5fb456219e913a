#include "document/quick_info.h"

#include <gtest/gtest.h>

#include <string>

#include "document/map_viewer_data.h"

namespace orvix {
namespace {

// Three layers at a view scale of 2 pixels per flat unit (tolerance 5 flat
// units): layer 0 (top) and layer 1 each have an object near the origin,
// layer 2 has one far away.
class QuickInfo : public ::testing::Test {
protected:
  void SetUp() override {
    FDocument.SetLayerCount(3);
    AddPoint(0, 0, 3, "upper");
    AddPoint(1, 0, 4, "lower");
    AddPoint(2, 1000, 1000, "far");
    for (int i = 0; i < 3; ++i) FDocument.Layer(i).Visible = 1;
  }
  void AddPoint(int layerIndex, double x, double y, const std::string& text) {
    TMapViewerLayer& layer = FDocument.Layer(layerIndex);
    TShapeRecord* shape = NewShape(&layer.Heap(), 0, 0, skPoint);
    AsPointShape(shape)->X = x;
    AsPointShape(shape)->Y = y;
    layer.AddObject(shape, text);
  }
  std::string At(int selected, TFlatPoint p, double scale = 2) {
    return QuickInfoText(FDocument, selected, p, scale);
  }
  TMapViewerData FDocument;
};

TEST_F(QuickInfo, VisibleLayersTopFirstJoined) {
  EXPECT_EQ(At(-1, {0, 0}), "upper; lower");
  // A fully transparent layer is searched all the same; an object without
  // text is no object at all.
  FDocument.Layer(1).Transparency = 255;
  AddPoint(2, 0, 0, " \t ");
  EXPECT_EQ(At(-1, {0, 0}), "upper; lower");
  FDocument.Layer(0).Visible = 0;
  EXPECT_EQ(At(-1, {0, 0}), "lower");
  FDocument.Layer(1).Visible = 0;
  EXPECT_EQ(At(-1, {0, 0}), "");
}

TEST_F(QuickInfo, SelectedLayerRule) {
  EXPECT_EQ(At(1, {0, 0}), "lower");
  EXPECT_EQ(At(2, {0, 0}), "");  // a visible selected layer is searched alone, even when empty-handed
  FDocument.Layer(2).Visible = 0;
  EXPECT_EQ(At(2, {0, 0}), "upper; lower");  // invisible: all visible layers
  EXPECT_EQ(At(7, {0, 0}), "upper; lower");  // out of range: as none
}

TEST_F(QuickInfo, OnlyLayersShownAtTheScaleAreSearched) {
  FDocument.Layer(0).LowScale = 3;  // the upper layer from 3 pixels a unit on
  EXPECT_EQ(At(-1, {0, 3.5}, 2), "lower");
  EXPECT_EQ(At(-1, {0, 3.5}, 3), "upper; lower");
  EXPECT_EQ(At(0, {0, 3.5}, 2), "lower");  // selected but not shown: as if hidden
  FDocument.Layer(1).HighScale = 3;  // the lower up to 3
  EXPECT_EQ(At(-1, {0, 3.5}, 3), "upper");
}

TEST_F(QuickInfo, TenPixelTolerance) {
  // Layer 0 has its point at (0, 3).
  EXPECT_EQ(At(0, {0, 3 + 10.0 / 4}, 4), "upper");   // exactly 10 pixels at 4 px per unit
  EXPECT_EQ(At(0, {0, 3 + 10.5 / 4}, 4), "");          // 10.5 pixels
  EXPECT_EQ(At(-1, {0, 0}, 0), "");                     // no usable scale
  EXPECT_EQ(At(-1, {0, 0}, -1), "");
}

TEST_F(QuickInfo, LayerFindsAgainAfterObjectsChange) {
  TMapViewerLayer& layer = FDocument.Layer(2);
  EXPECT_EQ(layer.FindObjectText({0, 0}, 1), "");
  AddPoint(2, 0.5, 0, "new");  // added after a search: the next search sees it
  EXPECT_EQ(layer.FindObjectText({0, 0}, 1), "new");
  layer.ClearObjects();
  EXPECT_EQ(layer.FindObjectText({0, 0}, 1), "");
}

}  // namespace
}  // namespace orvix
