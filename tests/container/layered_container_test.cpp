/*
 * Draws small coloured rectangles as layers into an off-screen image and checks which layers are
 * drawn, in what order, and how they are blended. The test container answers the layer queries
 * from a list of plain structs and logs the drawing calls it gets, so a test can check both the
 * log and the pixels. A pass first announces the content drawing and then draws once under a given
 * deadline. The last test covers the typed reference through which the container hands layers
 * around.
 */
#include <QPainter>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "container/layered_container.h"

namespace orvix {
namespace {

// A layer of the test container: a colour filling its extent.
struct TTestLayer {
  std::string Name;
  // Left, top, right, bottom with Y pointing up, so top is the larger number: {0, 100, 50, 0} is
  // 50 wide and 100 high.
  TFlatRect Extent;
  QColor Color;
  // 0 is opaque; 255 is fully transparent, and such a layer is skipped altogether.
  uint8_t Transparency = 0;
  bool Fails = false;
};

// Draws each layer as a filled rectangle and records what it is asked.
class TTestLayered : public TLayeredContainer {
public:
  // The pointers are not owned: a layer has to outlive the passes that draw it.
  std::vector<TTestLayer*> Layers;  // topmost first
  std::vector<std::string> Log;

  void GetVisibleLayers(std::vector<TLayerRef>& List) override {
    for (TTestLayer* l : Layers) List.push_back(l);
  }
  void GetLayerExtent(TLayerRef Layer, TFlatRect& R) override { R = Of(Layer).Extent; }
  uint8_t GetLayerTransparency(TLayerRef Layer) override { return Of(Layer).Transparency; }
  bool DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect&, TDeadline, TLayerDrawFlags Flags) override {
    EXPECT_EQ(Flags, TLayerDrawFlags::OffScreen);
    const TTestLayer& l = Of(Layer);
    // Logged before the possible throw, so a failing layer still leaves its "draw" entry.
    Log.push_back("draw " + l.Name);
    if (l.Fails) throw std::runtime_error("broken layer");
    const TRect r = FlatRectToScreen(l.Extent);
    Canvas.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), l.Color);
    return true;
  }
  // The hooks log first and then hand on to the base class, so the recording adds to its behaviour
  // and does not replace it.
  void DoBeforeLayerDraw(TLayerRef Layer, QPainter& C, bool& H, QImage* B) override {
    Log.push_back("before " + Of(Layer).Name);
    TLayeredContainer::DoBeforeLayerDraw(Layer, C, H, B);
  }
  void DoAfterLayerDraw(TLayerRef Layer, QPainter& C, bool& H, QImage* B) override {
    Log.push_back("after " + Of(Layer).Name);
    TLayeredContainer::DoAfterLayerDraw(Layer, C, H, B);
  }

  // One content pass into a white image of 100 x 100 pixels.
  QImage Pass(TDeadline Deadline = kNoDeadline, bool* Complete = nullptr) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const TRect all{0, 0, 100, 100};
    // The announcement comes before DrawContent, as the start of a pass.
    DoBeforeContentDraw(p, all);
    const bool done = DrawContent(p, all, Deadline);
    if (Complete) *Complete = done;
    return image;
  }

private:
  // As throws std::bad_cast for a reference made from another type, so a foreign layer shows up at
  // once and is not misread.
  static const TTestLayer& Of(TLayerRef Layer) { return Layer.As<TTestLayer>(); }
};

class LayeredContainerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Flat (0, 0)-(100, 100) onto the 100 x 100 pixels, Y up.
    c.resize(100, 100);
    // The given flat point lands on the top left pixel. At scale 1 the flat point (25, 50) is
    // pixel (25, 50), since the row is 100 - 50.
    c.SetView({0, 100}, TZoomMode::zmNone, 1.0);
  }
  TTestLayered c;
  // Covers only the left half, so column 25 shows this layer over the bottom one, while column 75
  // shows the bottom one alone.
  TTestLayer top{"top", {0, 100, 50, 0}, Qt::red};
  TTestLayer bottom{"bottom", {0, 100, 100, 0}, Qt::blue};
};

TEST_F(LayeredContainerTest, NoLayersCompletesAtOnce) {
  // Starts with the opposite of the expected result, so the check fails if the pass does not
  // report completion.
  bool complete = false;
  const QImage image = c.Pass(kNoDeadline, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(image.pixel(50, 50), QColor(Qt::white).rgb());
}

TEST_F(LayeredContainerTest, DrawsBottomLayerFirstAndTopmostOverIt) {
  c.Layers = {&top, &bottom};
  const QImage image = c.Pass();
  EXPECT_EQ(c.Log, (std::vector<std::string>{"before bottom", "draw bottom", "after bottom",
                                             "before top", "draw top", "after top"}));
  EXPECT_EQ(image.pixel(25, 50), QColor(Qt::red).rgb());
  EXPECT_EQ(image.pixel(75, 50), QColor(Qt::blue).rgb());
}

TEST_F(LayeredContainerTest, SkippedLayersFireNoEventsButCountAsDone) {
  // Two separate ways to be skipped: the top layer by full transparency, the bottom one by the
  // filter handler. Neither may stay pending, or the pass would not count as complete.
  top.Transparency = 255;
  c.Layers = {&top, &bottom};
  c.OnLayerDrawFilter = [&](TLayeredContainer&, TLayerRef Layer, bool& Draw) {
    if (Layer == &bottom) Draw = false;
  };
  bool complete = false;
  const QImage image = c.Pass(kNoDeadline, &complete);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(c.Log.empty());
  EXPECT_TRUE(c.PendingLayers().empty());
  EXPECT_EQ(image.pixel(25, 50), QColor(Qt::white).rgb());
}

TEST_F(LayeredContainerTest, AFailingLayerCountsAsDrawnAndThePassGoesOn) {
  // The bottom layer is drawn first, so its exception comes while the top layer is still waiting.
  // The red pixel shows that the exception did not end the pass.
  bottom.Fails = true;
  c.Layers = {&top, &bottom};
  bool complete = false;
  const QImage image = c.Pass(kNoDeadline, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(c.Log.back(), "after top");
  EXPECT_EQ(image.pixel(25, 50), QColor(Qt::red).rgb());
}

TEST_F(LayeredContainerTest, APassedDeadlineDrawsNothing) {
  c.Layers = {&top};
  bool complete = true;
  // The deadline is already over when the pass starts. The layer must stay in the pending list so
  // that a later step can draw it.
  c.Pass(TickCount() - 1, &complete);
  EXPECT_FALSE(complete);
  EXPECT_TRUE(c.Log.empty());
  EXPECT_EQ(c.PendingLayers().size(), 1u);
}

TEST_F(LayeredContainerTest, BlendsWithTheSquaredAlphaAndKeepsUnpaintedPixels) {
  struct Case {
    uint8_t Transparency;
    QColor Color;
    int Expected;  // grey level at a painted pixel over white
  };
  // 255 (1 - (127/255)^2) = 191.7 for a black stroke at transparency 128.
  const Case cases[] = {{128, Qt::black, 192}, {0, Qt::black, 0}, {64, Qt::white, 255}};
  for (const Case& k : cases) {
    TTestLayer layer{"half", {0, 100, 50, 0}, k.Color, k.Transparency};
    c.Layers = {&layer};
    const QImage image = c.Pass();
    EXPECT_NEAR(qRed(image.pixel(25, 50)), k.Expected, 1) << int(k.Transparency);
    // This column is outside the layer's extent. It must stay exactly white, without the tolerance
    // of the painted pixel, because unpainted pixels take no part in the blending.
    EXPECT_EQ(image.pixel(75, 50), QColor(Qt::white).rgb()) << int(k.Transparency);
  }
}

TEST_F(LayeredContainerTest, AKeyColouredPixelComesOutTransparent) {
  // Blended as an ordinary colour, this near-black at transparency 100 would give a red value of
  // about 255 (1 - (155/255)^2) = 161. Pure white shows that the colour is treated as not painted.
  TTestLayer key{"key", {0, 100, 100, 0}, QColor(0, 0, 1), 100};
  c.Layers = {&key};
  const QImage image = c.Pass();
  EXPECT_EQ(image.pixel(50, 50), QColor(Qt::white).rgb());
}

TEST_F(LayeredContainerTest, FullExtentIsTheUnionOfVisibleLayersUnlessAHandlerSuppliesOne) {
  TTestLayer far{"far", {200, 300, 250, 150}, Qt::green};
  c.Layers = {&top, &far};
  // The smallest left and bottom and the largest top and right of the two extents. The gap between
  // the layers is included.
  EXPECT_EQ(c.FullExtent(), (TFlatRect{0, 300, 250, 0}));
  // The handler's rectangle replaces the union and is not merged with it.
  c.OnGetFullExtent = [](TCustomContainer&, TFlatRect& R) { R = {1, 2, 3, 1}; };
  EXPECT_EQ(c.FullExtent(), (TFlatRect{1, 2, 3, 1}));
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

TEST(LayerRefTest, GivesBackTheTypeItWasMadeFromAndRefusesAnother) {
  TTestLayer layer{"a", {0, 10, 10, 0}, Qt::red};
  const TLayerRef ref = &layer;
  EXPECT_EQ(&ref.As<TTestLayer>(), &layer);
  // The reference itself is const, but that does not extend to the layer it points to.
  ref.As<TTestLayer>().Transparency = 7;  // writable without a cast
  EXPECT_EQ(layer.Transparency, 7);
  EXPECT_THROW(ref.As<std::string>(), std::bad_cast);
  // TryAs reports a wrong type with a null pointer where As throws, so it suits callers that
  // expect several layer types.
  EXPECT_EQ(ref.TryAs<std::string>(), nullptr);
  EXPECT_FALSE(TLayerRef());
  EXPECT_EQ(TLayerRef(), TLayerRef(nullptr));
  // An empty reference has no type to match, so As throws here too and never yields a reference to
  // nothing.
  EXPECT_THROW(TLayerRef().As<TTestLayer>(), std::bad_cast);
}

}  // namespace
}  // namespace orvix
