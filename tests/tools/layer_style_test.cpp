// Layer pictures that `orvix pack` draws from a style: what the player shows
// of them, and the style errors the manifest reports.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "document/map_viewer_data.h"
#include "emf/player/emf_player.h"
#include "geometry/flat_rect.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/manifest.h"

namespace orvix::tool {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class LayerStyle : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orvix_style_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
    fs::copy(fs::path(ORVIX_SOURCE_DIR) / "tests/tools/data/shapes.geojson", dir / "shapes.geojson",
             fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Loads a one-layer manifest with the given style over the shapes' bounds.
  void Load(const json& style, TMapViewerData& document) {
    const json manifest = {{"layers", {{{"name", "Слой"},
                                        {"extent", {{"left", -5}, {"top", 30}, {"right", 35}, {"bottom", -10}}},
                                        {"objects", {{"geojson", "shapes.geojson"}, {"textProperty", "label"}}},
                                        {"style", style}}}}};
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
  QColor Pixel(double x, double y) const { return image.pixelColor(int((x + 5) * 10), int((30 - y) * 10)); }

  fs::path dir;
  QImage image;
};

TEST_F(LayerStyle, AreasAreFilledWithTheirHolesLinesAndPointsDrawn) {
  TMapViewerData document;
  Load({{"fill", "#00C000"}, {"stroke", "#0000FF"}, {"strokeWidth", 3}, {"markerSize", 40}}, document);
  ASSERT_TRUE(document.Layer(0).HasPicture());
  Play(document.Layer(0));
  EXPECT_EQ(Pixel(2, 8), QColor(0, 192, 0));       // inside the lake's outer ring
  EXPECT_EQ(Pixel(4.8, 5.4), QColor(Qt::white));   // in its island (the hole)
  EXPECT_EQ(Pixel(31, 0.7), QColor(0, 192, 0));    // the archipelago's second island
  EXPECT_EQ(Pixel(15, 15), QColor(Qt::white));     // nothing drawn there
  EXPECT_EQ(Pixel(2.5, 22.5), QColor(0, 0, 255));  // on the road
  EXPECT_EQ(Pixel(-3.5, 7.25), QColor(0, 192, 0)); // the well's marker
}

TEST_F(LayerStyle, NoneLeavesAreasOpenAndOutlinesOff) {
  TMapViewerData document;
  Load({{"fill", "none"}, {"stroke", "none"}}, document);
  Play(document.Layer(0));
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
  const TMapViewerLayer& layer = document.Layer(0);
  EXPECT_EQ(layer.Extent, (TFlatRect{2.5, 4.5, 3.5, 3.5}));
  ASSERT_TRUE(layer.HasPicture());
  EXPECT_NE(emf::TEmfPicture::Parse(layer.Picture()), nullptr);
}

TEST_F(LayerStyle, BadStylesAreManifestErrors) {
  const json bad[] = {{{"fill", "green"}}, {{"stroke", "system:5"}}, {{"hatch", "zigzag"}},
                      {{"markerSize", -1}}, {{"marker", "star"}},     {{"shadow", true}}};
  for (const json& style : bad) {
    TMapViewerData document;
    EXPECT_THROW(Load(style, document), EManifestError) << style.dump();
  }
}

}  // namespace
}  // namespace orvix::tool
