// Layer pictures that `orvix pack` draws from a style: what the player shows
// of them, and the style errors the manifest reports.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "document/map_viewer_data.h"
#include "emf/player/emf_player.h"
#include "geometry/flat_rect.h"
#include "tools/orvix/label_placement.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/scale_bands.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LayerStyle : public testing::Test {
protected:
  void SetUp() override {
    // The folder carries the test's name, so that tests of this fixture do not overwrite each
    // other's manifest.
    dir = fs::temp_directory_path() /
          ("orvix_style_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
    fs::copy(fs::path(ORVIX_SOURCE_DIR) / "tests/tools/data/shapes.geojson", dir / "shapes.geojson",
             fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Loads a one-layer manifest with the given style over the shapes' bounds.
  void Load(const json& style, TMapViewerData& document) {
    // Flat y grows upwards, so top is greater than bottom.
    const json manifest = {{"layers", {{{"name", "Слой"},
                                        {"extent", {{"left", -5}, {"top", 30}, {"right", 35}, {"bottom", -10}}},
                                        {"objects", {{"geojson", "shapes.geojson"}, {"textProperty", "label"}}},
                                        {"style", style}}}}};
    // The temporary stream is closed at the end of this statement, so the manifest is complete on
    // disk before it is loaded.
    std::ofstream(dir / "map.json") << manifest.dump();
    std::vector<std::string> warnings;
    LoadManifest(dir / "map.json", document, warnings);
  }

  // The layer's picture played over its extent, 400 x 400 pixels on white;
  // Pixel() reads the colour at a flat point.
  void Play(const TMapViewerLayer& layer) {
    image = QImage(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    emf::play(p, *emf::TEmfPicture::Parse(layer.Picture()), QRectF(0, 0, 400, 400));
  }
  // Every layer shown at the scale of that picture (10 pixels a unit), the
  // bottom one first, as the viewer draws them: labels and markers have
  // layers of their own per scale band.
  void PlayShown(const TMapViewerData& document) {
    image = QImage(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = document.LayerCount() - 1; i >= 0; --i) {
      const TMapViewerLayer& layer = document.Layer(i);
      if (!layer.HasPicture() || !layer.ShownAtScale(10)) continue;
      const TFlatRect& e = layer.Extent;
      emf::play(p, *emf::TEmfPicture::Parse(layer.Picture()),
                QRectF((e.Left + 5) * 10, (30 - e.Top) * 10, (e.Right - e.Left) * 10, (e.Top - e.Bottom) * 10));
    }
  }
  // The layer with the objects, below its band layers.
  static const TMapViewerLayer& Objects(const TMapViewerData& document) { return document.Layer(document.LayerCount() - 1); }
  QColor Pixel(double x, double y) const { return image.pixelColor(int((x + 5) * 10), int((30 - y) * 10)); }

  fs::path dir;
  QImage image;
};

TEST_F(LayerStyle, AreasAreFilledWithTheirHolesLinesAndPointsDrawn) {
  TMapViewerData document;
  Load({{"fill", "#00C000"}, {"stroke", "#0000FF"}, {"strokeWidth", 3}, {"markerSize", 16}}, document);
  PlayShown(document);
  EXPECT_EQ(Pixel(2, 8), QColor(0, 192, 0));       // inside the lake's outer ring
  EXPECT_EQ(Pixel(4.8, 5.4), QColor(Qt::white));   // in its island (the hole)
  EXPECT_EQ(Pixel(31, 0.7), QColor(0, 192, 0));    // the archipelago's second island
  EXPECT_EQ(Pixel(15, 15), QColor(Qt::white));     // nothing drawn there
  EXPECT_EQ(Pixel(2.5, 22.5), QColor(0, 0, 255));  // on the road
  EXPECT_EQ(Pixel(-3.5, 7.25), QColor(0, 192, 0)); // the well's marker, 16 pixels on screen
  EXPECT_EQ(Pixel(-3.5 + 1.2, 7.25), QColor(Qt::white));
}

TEST_F(LayerStyle, NoneLeavesAreasOpenAndOutlinesOff) {
  TMapViewerData document;
  Load({{"fill", "none"}, {"stroke", "none"}}, document);
  PlayShown(document);
  EXPECT_EQ(Pixel(2, 8), QColor(Qt::white));
  EXPECT_EQ(Pixel(2.5, 22.5), QColor(Qt::white));
}

TEST_F(LayerStyle, ASinglePointGetsAPictureAroundIt) {
  std::ofstream(dir / "well.geojson")
      << R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [3, 4]}, "properties": {"n": "Колодец"}})";
  const json manifest = {{"layers", {{{"objects", {{"geojson", "well.geojson"}, {"textProperty", "n"}}},
                                      {"style", {{"fill", "#FF0000"}}}}}}};
  std::ofstream(dir / "map.json") << manifest.dump();
  TMapViewerData document;
  std::vector<std::string> warnings;
  LoadManifest(dir / "map.json", document, warnings);
  const TMapViewerLayer& layer = Objects(document);
  // Half a unit around the point, and room for its marker: 7 pixels of the
  // smallest scale's band (the marker's size on screen there), whose middle
  // is far below the whole map's view of 1000 pixels a unit.
  const double room = 3.5 / ScaleBands(1e-33, 1e33, 1000, {}).front().Middle;
  EXPECT_DOUBLE_EQ(layer.Extent.Left, 2.5 - room);
  EXPECT_DOUBLE_EQ(layer.Extent.Top, 4.5 + room);
  EXPECT_DOUBLE_EQ(layer.Extent.Right, 3.5 + room);
  EXPECT_DOUBLE_EQ(layer.Extent.Bottom, 3.5 - room);
  // The marker is drawn by the layers of its scale bands, above the layer.
  ASSERT_TRUE(document.Layer(0).HasPicture());
  EXPECT_EQ(document.Layer(0).Extent, layer.Extent);
  EXPECT_NE(emf::TEmfPicture::Parse(document.Layer(0).Picture()), nullptr);
}

// Without an extent in the manifest, markers on the edge of the objects'
// bounds are drawn whole in the view of the full extent: the marker's colour
// lies on both sides of the point, inside the view.
TEST_F(LayerStyle, MarkersOnTheEdgeAreDrawnWhole) {
  std::ofstream(dir / "wells.geojson") << R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [0, 0]}, "properties": {"n": "a"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [10, 0]}, "properties": {"n": "b"}}]})";
  const json manifest = {{"layers", {{{"objects", {{"geojson", "wells.geojson"}, {"textProperty", "n"}}},
                                      {"style", {{"fill", "#FF0000"}, {"markerSize", 40}}}}}}};
  std::ofstream(dir / "map.json") << manifest.dump();
  TMapViewerData document;
  std::vector<std::string> warnings;
  LoadManifest(dir / "map.json", document, warnings);
  // The full extent (the layer's) across a view 1000 pixels wide, as the viewer shows it.
  const TFlatRect& e = document.Layer(0).Extent;
  const double scale = 1000 / (e.Right - e.Left);
  QImage shown(1000, int(std::ceil((e.Top - e.Bottom) * scale)), QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter p(&shown);
    emf::play(p, *emf::TEmfPicture::Parse(document.Layer(0).Picture()), QRectF(0, 0, 1000, (e.Top - e.Bottom) * scale));
  }
  auto at = [&](double x, double y) {
    const QPoint pixel(int((x - e.Left) * scale), int((e.Top - y) * scale));
    return shown.rect().contains(pixel) ? shown.pixelColor(pixel) : QColor(Qt::black);
  };
  // Markers are 0.4 units across (40 of the 1000 pixels over 10 units).
  for (const double x : {-0.15, 0.15, 9.85, 10.15}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(at(x, 0), QColor(255, 0, 0));
  }
}

TEST_F(LayerStyle, OpacityBecomesTheLayerTransparencyUnlessItIsGiven) {
  TMapViewerData document;
  Load({{"fill", "#FF0000"}, {"opacity", 0.75}}, document);
  // The layer and its bands' markers ("знаки") blend alike.
  for (int i = 0; i < document.LayerCount(); ++i) {
    const bool markers = document.Layer(i).Name.find("\xE7\xED\xE0\xEA\xE8") != std::string::npos;
    EXPECT_EQ(document.Layer(i).Transparency, markers || i == document.LayerCount() - 1 ? 64 : 0) << i;
  }

  const json manifest = {{"layers", {{{"transparency", 10}, {"objects", {{"source", "shapes.geojson"}}}, {"style", {{"opacity", 0.5}}}}}}};
  std::ofstream(dir / "map.json") << manifest.dump();
  TMapViewerData given;
  std::vector<std::string> warnings;
  LoadManifest(dir / "map.json", given, warnings);
  EXPECT_EQ(Objects(given).Transparency, 10);
}

TEST_F(LayerStyle, BadStylesAreManifestErrors) {
  // Covers unknown words and keys, numbers out of range, classes without a field, a class with no
  // condition or with both a value and a range, and lastly three styles that name a field the data
  // lack. Those can be refused just when the objects are known.
  const json bad[] = {{{"fill", "green"}},
                      {{"stroke", "system:5"}},
                      {{"hatch", "zigzag"}},
                      {{"markerSize", -1}},
                      {{"marker", "star"}},
                      {{"shadow", true}},
                      {{"strokeWidthUnits", "inch"}},
                      {{"dash", "wavy"}},
                      {{"opacity", 2}},
                      {{"classes", json::array({{{"value", 1}}})}},
                      {{"classField", "label"}, {"classes", json::array({{{"fill", "#FF0000"}}})}},
                      {{"classField", "label"}, {"classes", json::array({{{"value", 1}, {"min", 0}}})}},
                      {{"classField", "nothing"}, {"classes", json::array({{{"value", 1}}})}},
                      {{"labels", true}, {"label", "{nothing}"}},
                      {{"labels", true}, {"labelPriority", "nothing"}}};
  for (const json& style : bad) {
    TMapViewerData document;
    EXPECT_THROW(Load(style, document), EManifestError) << style.dump();
  }
}

TEST_F(LayerStyle, AMalformedLabelTemplateNamesItsKey) {
  TMapViewerData document;
  try {
    Load({{"label", "{label}[ ({label}"}}, document);
    ADD_FAILURE() << "no error";
  } catch (const EManifestError& e) {
    EXPECT_NE(std::string(e.what()).find("layers[0].style.label"), std::string::npos) << e.what();
  }
}

// The thickness in pixels of the horizontal line at flat y = 0 along the
// column at flat x = 5, with the picture shown `zoom` times the test's view.
int LineThickness(const TMapViewerLayer& layer, double zoom) {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // The flat point (5, 0) stays at the image's centre.
  const double size = 400 * zoom, x = 200 - (5 - layer.Extent.Left) / 40 * size,
               y = 200 - (layer.Extent.Top - 0) / 40 * size;
  emf::play(p, *emf::TEmfPicture::Parse(layer.Picture()), QRectF(x, y, size, size));
  // The painter is still in scope here, so it is ended by hand before the pixels are read.
  p.end();
  int dark = 0;
  for (int row = 0; row < 400; ++row) dark += qGray(image.pixel(200, row)) < 128;
  return dark;
}

TEST_F(LayerStyle, ScreenLinesStayThinWhenZoomedMapLinesScale) {
  std::ofstream(dir / "line.geojson")
      << R"({"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[0, 0], [10, 0]]}})";
  struct Case {
    json style;
    double zoom;
    int pixels;
  };
  // The map is 40 flat units across (the extent below): 3 style pixels are 0.12 units.
  const Case cases[] = {
      {{{"strokeWidth", 3}}, 1, 1},
      {{{"strokeWidth", 3}}, 10, 1},
      {{{"strokeWidth", 3}, {"strokeWidthUnits", "map"}}, 1, 1},
      {{{"strokeWidth", 3}, {"strokeWidthUnits", "map"}}, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style.dump() + " x" + std::to_string(c.zoom));
    const json manifest = {{"layers", {{{"extent", {{"left", -15}, {"top", 20}, {"right", 25}, {"bottom", -20}}},
                                        {"objects", {{"source", "line.geojson"}}},
                                        {"style", c.style}}}}};
    std::ofstream(dir / "map.json") << manifest.dump();
    TMapViewerData document;
    std::vector<std::string> warnings;
    LoadManifest(dir / "map.json", document, warnings);
    // The tolerance of one pixel allows for rounding when the line is drawn.
    EXPECT_NEAR(LineThickness(document.Layer(0), c.zoom), c.pixels, 1);
  }
}

TEST_F(LayerStyle, ClassesStyleObjectsByValueAndByRange) {
  // Three squares apart from each other, with pop 5, 500 and 50 from left to right. No two share a
  // kind or a number, so each class can pick out a single square.
  std::ofstream(dir / "squares.geojson") << R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {"kind": "лес", "pop": 5}, "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [5, 0], [5, 5], [0, 5], [0, 0]]]}},
    {"type": "Feature", "properties": {"kind": "поле", "pop": 500}, "geometry": {"type": "Polygon", "coordinates": [[[10, 0], [15, 0], [15, 5], [10, 5], [10, 0]]]}},
    {"type": "Feature", "properties": {"kind": "луг", "pop": 50}, "geometry": {"type": "Polygon", "coordinates": [[[20, 0], [25, 0], [25, 5], [20, 5], [20, 0]]]}}]})";
  struct Case {
    json style;
    QColor first, second, third;
  };
  const QColor grey(128, 128, 128), red(255, 0, 0), green(0, 255, 0);
  // An object that matches no class keeps the layer's own fill. In the range case 5 is within max
  // 10 and 500 is above min 100, while 50 fits neither and stays grey; a range may leave out one
  // end.
  const Case cases[] = {
      {{{"classField", "kind"}, {"classes", {{{"value", "лес"}, {"fill", "#00FF00"}}, {{"value", "поле"}, {"fill", "#FF0000"}}}}},
       green, red, grey},
      {{{"classField", "pop"}, {"classes", {{{"max", 10}, {"fill", "#00FF00"}}, {{"min", 100}, {"fill", "#FF0000"}}}}},
       green, red, grey},
      {{{"classField", "pop"}, {"classes", {{{"value", 50}, {"fill", "#FF0000"}}}}}, grey, grey, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style.dump());
    json style = c.style;
    // Grey is the fill for unmatched squares. Outlines are off so that the fill alone decides the
    // colour.
    style["fill"] = "#808080";
    style["stroke"] = "none";
    const json manifest = {{"layers", {{{"extent", {{"left", -5}, {"top", 30}, {"right", 35}, {"bottom", -10}}},
                                        {"objects", {{"source", "squares.geojson"}}},
                                        {"style", style}}}}};
    std::ofstream(dir / "map.json") << manifest.dump();
    TMapViewerData document;
    std::vector<std::string> warnings;
    LoadManifest(dir / "map.json", document, warnings);
    Play(document.Layer(0));
    // The probes are the centres of the squares, in the order they were written.
    EXPECT_EQ(Pixel(2.5, 2.5), c.first);
    EXPECT_EQ(Pixel(12.5, 2.5), c.second);
    EXPECT_EQ(Pixel(22.5, 2.5), c.third);
  }
}

TEST_F(LayerStyle, LabelsNeverOverlapAndTheFirstByPriorityAreKept) {
  // Twenty named points much closer together than their labels are long.
  TMapViewerLayer layer;
  TLayerContent content;
  for (int i = 0; i < 20; ++i) {
    TPointShape* p = NewPointShape(&layer.Heap());
    p->X = 10 + (i % 5) * 0.3, p->Y = 10 + (i / 5) * 0.3;
    content.Labels.push_back({content.Features.size(), double(i), "Населённый пункт " + std::to_string(i)});
    content.Features.push_back({p, 0});
  }
  TLayerLook look;
  look.Labels = true;
  const double pixel = 0.02;  // flat units per style pixel
  const TLabelPlan plan = PlaceLabels({{&content, &look}}, TFlatRect{0, 20, 20, 0}, pixel);
  const std::vector<TPlacedLabel>& placed = plan.Layers[0];
  ASSERT_FALSE(placed.empty());
  EXPECT_GT(plan.Dropped, 0u);
  EXPECT_EQ(placed.size() + plan.Dropped, 20u);
  EXPECT_EQ(placed[0].Text, u"Населённый пункт 19");  // the highest priority comes first
  std::vector<QRectF> boxes;
  for (const TPlacedLabel& l : placed) {
    const double width = l.Width;
    // Baseline origin; the box reaches up by the font size and down by a quarter of it.
    boxes.emplace_back(l.Origin.X, l.Origin.Y - 0.25 * look.Styles[0].FontSize * pixel, width * pixel,
                       1.2 * look.Styles[0].FontSize * pixel);
  }
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " " << b;
}

// Zoomed in, a halo stays one band round the letters: no background shows
// between a letter and its halo, as it did between offset copies of the text.
TEST_F(LayerStyle, AHaloIsOneBandRoundTheLettersAtEveryZoom) {
  TMapViewerLayer layer;
  layer.Extent = TFlatRect{0, 20, 20, 0};
  TLayerContent content;
  TPointShape* point = NewPointShape(&layer.Heap());
  point->X = 5, point->Y = 10;
  content.Labels.push_back({0, 0, "Илим"});
  content.Features.push_back({point, 0});
  TLayerLook look;
  look.Labels = true;
  TLayerStyle& style = look.Styles[0];
  style.Stroke.reset();
  style.FontSize = 16;
  style.Halo = emf::TEmfColor{255, 0, 0};
  style.HaloWidth = 3;
  const double pixel = 0.02;  // the extent is 1000 style pixels across
  const TLabelPlan plan = PlaceLabels({{&content, &look}}, layer.Extent, pixel);
  ASSERT_EQ(plan.Layers[0].size(), 1u);
  const TFlatPoint origin = plan.Layers[0][0].Origin;
  const auto picture = emf::TEmfPicture::Parse(DrawLayerPicture(layer, content, look, plan.Layers[0], pixel));
  for (double zoom : {1.0, 8.0}) {
    SCOPED_TRACE("x" + std::to_string(zoom));
    // The baseline's start at (50, 150) of the image, on blue.
    const double size = 1000 * zoom;
    QImage shot(600, 300, QImage::Format_RGB32);
    shot.fill(QColor(0, 0, 255));
    QPainter p(&shot);
    emf::play(p, *picture, QRectF(50 - origin.X / 20 * size, 150 - (20 - origin.Y) / 20 * size, size, size));
    p.end();
    auto at = [&shot](int x, int y) { return shot.rect().contains(x, y) ? shot.pixelColor(x, y) : QColor(0, 0, 255); };
    auto background = [](QColor c) { return c.blue() > 200 && c.red() < 100; };
    const int reach = int(0.6 * style.HaloWidth * zoom);
    int letters = 0, halo = 0, gaps = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        halo += c.red() > 200 && c.blue() < 100;
        if (c.red() > 100 || c.green() > 100 || c.blue() > 100) continue;
        ++letters;
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx)
            gaps += dx * dx + dy * dy <= reach * reach && background(at(x + dx, y + dy));
      }
    EXPECT_GT(letters, 20 * zoom);
    EXPECT_GT(halo, letters / 2);
    EXPECT_EQ(gaps, 0);
  }
}

// Small labels stand at even gaps and end where their placement measured
// them: a row of one figure has one gap between all its figures, and a
// label's ink ends within its padding of its placed width.
TEST_F(LayerStyle, SmallLabelsHaveEvenGapsAndThePlacedWidth) {
  for (const double fontSize : {9.0, 10.0, 11.0, 13.0, 16.0}) {
    for (const char* text : {"111111111111", "Секешфехервар-Ньиредьхаза"}) {
      SCOPED_TRACE(std::to_string(fontSize) + " px " + text);
      TMapViewerLayer layer;
      layer.Extent = TFlatRect{0, 20, 20, 0};
      TLayerContent content;
      TPointShape* point = NewPointShape(&layer.Heap());
      point->X = 2, point->Y = 10;
      content.Labels.push_back({0, 0, text});
      content.Features.push_back({point, 0});
      TLayerLook look;
      look.Labels = true;
      look.Styles[0].Stroke.reset();
      look.Styles[0].FontSize = fontSize;
      const double pixel = 0.02;  // the extent is 1000 pixels across, as it is played
      const TLabelPlan plan = PlaceLabels({{&content, &look}}, layer.Extent, pixel);
      ASSERT_EQ(plan.Layers[0].size(), 1u);
      const TPlacedLabel& label = plan.Layers[0][0];
      const auto picture = emf::TEmfPicture::Parse(DrawLayerPicture(layer, content, look, plan.Layers[0], pixel));
      QImage shot(1000, 1000, QImage::Format_RGB32);
      shot.fill(Qt::white);
      QPainter p(&shot);
      emf::play(p, *picture, QRectF(0, 0, 1000, 1000));
      p.end();
      // Columns holding ink along the label's line.
      const int top = int((20 - label.Origin.Y) / pixel - 2 * fontSize), bottom = int((20 - label.Origin.Y) / pixel + fontSize);
      std::vector<bool> ink(size_t(shot.width()), false);
      for (int x = 0; x < shot.width(); ++x)
        for (int y = std::max(top, 0); y < std::min(bottom, shot.height()); ++y) ink[size_t(x)] = ink[size_t(x)] || qGray(shot.pixel(x, y)) < 128;
      std::vector<int> gaps;
      int first = -1, last = -1;
      for (int x = 0; x < shot.width(); ++x) {
        if (!ink[size_t(x)]) continue;
        if (last >= 0 && x > last + 1) gaps.push_back(x - last - 1);
        if (first < 0) first = x;
        last = x;
      }
      ASSERT_GE(first, 0);
      const double width = label.Width;
      const double start = label.Origin.X / pixel;
      // Fitted widths may fall short of the placed ones (figures by up to 6%
      // at some sizes) or pass them within the padding placement keeps round
      // each label (2 pixels, the halo's width more), the origin's rounding
      // included.
      EXPECT_LE(last + 1 - start, width + 2.5);
      EXPECT_GE(last + 1 - start, 0.9 * width);
      if (text[0] == text[1]) {
        ASSERT_EQ(gaps.size(), 11u);
        EXPECT_EQ(*std::min_element(gaps.begin(), gaps.end()), *std::max_element(gaps.begin(), gaps.end()));
      }
    }
  }
}

}  // namespace
}  // namespace orvix::tool
