// A map packed with scale bands: its labels are layers of their own above
// the shapes, one per band, each shown only in its range; a label that has
// no room at the smaller scale appears at the larger one, and one placed at
// the smaller scale is kept.

#include <algorithm>
#include <cmath>

#include "base/memory_stream.h"
#include "base/stream_io.h"
#include "document/data_resource.h"
#include "document/layer_roles.h"
#include "tests/tools/orvix_tool_fixture.h"
#include "tools/orvix/scale_bands.h"

namespace orvix {
namespace {

// Whether the picture draws the text (as UTF-16 in a text record).
bool Draws(const TMapViewerLayer& layer, const std::u16string& text) {
  const std::vector<uint8_t>& p = layer.Picture();
  std::string bytes;
  for (char16_t c : text) bytes += char(c & 0xFF), bytes += char(c >> 8);
  return std::search(p.begin(), p.end(), bytes.begin(), bytes.end()) != p.end();
}

TEST_F(OrvixTool, LabelsAreLayersOfTheirOwnShownByScaleBand) {
  // Nine towns 10 m apart; at one pixel a metre their labels crowd each other out.
  json features = json::array();
  for (int i = 0; i < 9; ++i)
    features.push_back({{"type", "Feature"},
                        {"properties", {{"name", "Посёлок " + std::to_string(i)}}},
                        {"geometry", {{"type", "Point"}, {"coordinates", {480 + (i % 3) * 10, 480 + (i / 3) * 10}}}}});
  std::ofstream(dir / "towns.geojson") << json{{"type", "FeatureCollection"}, {"features", features}}.dump();
  // 1:945 is four pixels a metre.
  const json manifest = {{"coordinateUnits", "meter"},
                         {"minScale", 0.5},
                         {"maxScale", 64},
                         {"scaleBands", {945}},
                         {"extent", {{"left", 0}, {"top", 1000}, {"right", 1000}, {"bottom", 0}}},
                         {"layers", {{{"name", "Посёлки"},
                                      {"objects", {{"geojson", "towns.geojson"}, {"textProperty", "name"}}},
                                      {"style", {{"labels", true}}}}}}};
  const fs::path viewer = dir / "viewer", packed = dir / "packed", bare = dir / "bare";
  fs::copy_file("/bin/true", viewer);
  const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + packed.string() + "' --viewer '" +
                     viewer.string() + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;

  // Labels on top, then the markers drawn at their size on screen per band,
  // then the layer with the objects.
  const json info = Info(packed);
  ASSERT_EQ(info["layers"].size(), 5u);
  EXPECT_EQ(info["layers"][0]["name"], "Посёлки — подписи мельче 1:945");
  EXPECT_EQ(info["layers"][1]["name"], "Посёлки — подписи крупнее 1:945");
  EXPECT_EQ(info["layers"][2]["name"], "Посёлки — знаки мельче 1:945");
  EXPECT_EQ(info["layers"][3]["name"], "Посёлки — знаки крупнее 1:945");
  EXPECT_EQ(info["layers"][4]["name"], "Посёлки");
  EXPECT_EQ(info["layers"][4]["objectCount"], 9);
  EXPECT_EQ(info["layerRoles"], json::parse(R"([{"layer":0,"owner":4,"role":"labels"},
                                               {"layer":1,"owner":4,"role":"labels"},
                                               {"layer":2,"owner":4,"role":"detail"},
                                               {"layer":3,"owner":4,"role":"detail"}])"));

  ASSERT_EQ(Run("pack '" + (dir / "map.json").string() + "' -o '" + bare.string() + "' --map-only").Status, 0);
  const auto doc = Load(bare);
  const TMapViewerLayer &small = doc->Layer(0), &large = doc->Layer(1);
  const double boundary = 96 / 0.0254 / 945;
  for (const double scale : {0.5, 1.0, boundary * 0.999, boundary, 10.0, 64.0}) {
    SCOPED_TRACE(scale);
    EXPECT_NE(small.ShownAtScale(scale), large.ShownAtScale(scale));  // exactly one band at any scale
    EXPECT_EQ(large.ShownAtScale(scale), scale >= boundary);
  }
  size_t inSmall = 0, inLarge = 0;
  for (int i = 0; i < 9; ++i) {
    const std::u16string name = u"Посёлок " + std::u16string(1, char16_t(u'0' + i));
    inSmall += Draws(small, name), inLarge += Draws(large, name);
    EXPECT_TRUE(!Draws(small, name) || Draws(large, name)) << i;
  }
  EXPECT_GT(inSmall, 0u);
  EXPECT_LT(inSmall, 9u);
  EXPECT_EQ(inLarge, 9u);

  // A damaged record of the roles is said so, and leaves the map readable.
  AppendResource(packed, kLayerRolesResourceName, "labels 9 9\n");
  const json damaged = Info(packed);
  EXPECT_EQ(damaged["layerRoles"], "damaged");
  EXPECT_EQ(damaged["layers"].size(), 5u);
  EXPECT_FALSE(ReadLayerRoles(packed.string(), 5));

  // A bare map stream is what other programs read: no resources after it.
  EXPECT_FALSE(FindAppendedResource(bare.string(), kLayerRolesResourceName));
  EXPECT_FALSE(Info(bare).contains("layerRoles"));
}

// A layer shown only from 1:N in has labels and markers in those bands
// alone, and where it is not shown it is no obstacle: the other layers'
// labels there are placed as if it were not in the map.
TEST_F(OrvixTool, ALayersOwnScaleRangeLimitsItsBands) {
  const auto points = [&](const char* file, const char* name, double x) {
    const json feature = {{"type", "Feature"}, {"properties", {{"name", name}}},
                          {"geometry", {{"type", "Point"}, {"coordinates", {x, 500}}}}};
    std::ofstream(dir / file) << json{{"type", "FeatureCollection"}, {"features", {feature}}}.dump();
  };
  points("city.geojson", "Столица", 500);
  points("town.geojson", "Посёлок", 510);  // where the city's label goes, at the smaller scale
  const json city = {{"name", "Города"}, {"objects", {{"geojson", "city.geojson"}, {"textProperty", "name"}}},
                     {"style", {{"labels", true}}}};
  const json town = {{"name", "Посёлки"}, {"maxScaleDenominator", 945},
                     {"objects", {{"geojson", "town.geojson"}, {"textProperty", "name"}}},
                     {"style", {{"labels", true}}}};
  json manifest = {{"coordinateUnits", "meter"},
                   {"minScale", 0.5},
                   {"maxScale", 64},
                   {"scaleBands", {945}},
                   {"extent", {{"left", 0}, {"top", 1000}, {"right", 1000}, {"bottom", 0}}},
                   {"layers", json::array({city, town})}};
  const fs::path both = dir / "both", alone = dir / "alone";
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' -o '" + both.string() + "' --map-only").Status, 0);
  const double boundary = 96 / 0.0254 / 945;
  std::vector<std::string> names;
  const json info = Info(both);
  for (const json& l : info["layers"]) {
    names.push_back(l["name"]);
    if (names.back().starts_with("Посёлки")) {
      EXPECT_EQ(l["lowScale"], boundary) << names.back();
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Города — подписи мельче 1:945", "Города — подписи крупнее 1:945",
                                             "Посёлки — подписи крупнее 1:945", "Города — знаки мельче 1:945",
                                             "Города — знаки крупнее 1:945", "Города", "Посёлки — знаки крупнее 1:945",
                                             "Посёлки"}));
  const auto doc = Load(both);
  EXPECT_TRUE(Draws(doc->Layer(2), u"Посёлок"));

  manifest["layers"] = json::array({city});
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' -o '" + alone.string() + "' --map-only").Status, 0);
  EXPECT_EQ(doc->Layer(0).Picture(), Load(alone)->Layer(0).Picture());
  // Shown at the smaller scale too, the town moves the city's label there.
  manifest["layers"] = json::array({city, town});
  manifest["layers"][1].erase("maxScaleDenominator");
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' -o '" + alone.string() + "' --map-only").Status, 0);
  EXPECT_NE(doc->Layer(0).Picture(), Load(alone)->Layer(0).Picture());
}

TEST(ScaleBands, CoverEveryScaleOnceAFactorOfTwoToFourApart) {
  const struct {
    const char* Name;
    double Min, Max, Whole;
    std::vector<double> Given;
    size_t Count;
  } cases[] = {
      {"the demo's limits", 6.3e-5, 3.78e-3, 1.79e-4, {}, 4},
      {"open limits", 1e-33, 1e33, 1, {}, 10},
      {"a narrow range", 1, 1.4, 1.2, {}, 1},
      {"given, one outside the limits", 1, 100, 5, {50, 10, 1000}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<tool::TScaleBand> bands = tool::ScaleBands(c.Min, c.Max, c.Whole, c.Given);
    ASSERT_EQ(bands.size(), c.Count);
    EXPECT_EQ(bands.front().Low, 0);
    EXPECT_EQ(bands.back().High, 0);
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
      EXPECT_EQ(bands[i].High, bands[i + 1].Low);
      if (c.Given.empty() && i > 0) {
        EXPECT_GE(bands[i].High / bands[i].Low, 2);
        EXPECT_LE(bands[i].High / bands[i].Low, 4);
      }
    }
    for (const tool::TScaleBand& b : bands) {
      EXPECT_TRUE(b.Low <= 0 || b.Middle >= b.Low);
      EXPECT_TRUE(b.High <= 0 || b.Middle <= b.High);
    }
  }
}

}  // namespace
}  // namespace orvix

namespace orvix {
namespace {

// A wiggly coastline of 40 000 points: generalised for the smaller scales it
// needs far fewer; a small area is drawn in full by its own layer.
TEST_F(OrvixTool, BigLayersOfLinesAndAreasAreDrawnPerBandWhereItPays) {
  json ring = json::array();
  for (int i = 0; i < 40000; ++i) {
    const double a = 2 * 3.141592653589793 * i / 40000, r = 400 + 3 * std::sin(i * 0.7);
    ring.push_back({500 + r * std::cos(a), 500 + r * std::sin(a)});
  }
  ring.push_back(ring[0]);
  const json coast = {{"type", "Feature"}, {"properties", {{"name", "Остров"}}},
                      {"geometry", {{"type", "Polygon"}, {"coordinates", {ring}}}}};
  const json pond = {{"type", "Feature"}, {"properties", {{"name", "Пруд"}}},
                     {"geometry", {{"type", "Polygon"}, {"coordinates", {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}}}}};
  std::ofstream(dir / "coast.geojson") << json{{"type", "FeatureCollection"}, {"features", {coast}}}.dump();
  std::ofstream(dir / "pond.geojson") << json{{"type", "FeatureCollection"}, {"features", {pond}}}.dump();
  const json manifest = {{"coordinateUnits", "meter"},
                         {"minScale", 0.05},
                         {"maxScale", 64},
                         {"layers", {{{"name", "Пруды"}, {"objects", {{"geojson", "pond.geojson"}, {"textProperty", "name"}}},
                                      {"style", {{"fill", "#0000FF"}}}},
                                     {{"name", "Суша"}, {"objects", {{"geojson", "coast.geojson"}, {"textProperty", "name"}}},
                                      {"style", {{"fill", "#00FF00"}}}}}}};
  const fs::path map = dir / "map";
  const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const json info = Info(map);
  std::vector<json> bands;
  for (const json& l : info["layers"])
    if (l["name"].get<std::string>().starts_with("Суша — рисунок")) bands.push_back(l);
  ASSERT_GE(bands.size(), 2u);
  EXPECT_LT(bands.front()["pictureBytes"].get<double>(), 0.5 * bands.back()["pictureBytes"].get<double>());
  EXPECT_EQ(bands.front()["lowScale"], 0);
  EXPECT_EQ(bands.back()["highScale"], 0);
  const json& layers = info["layers"];
  const auto named = [&](const char* name) {
    return *std::find_if(layers.begin(), layers.end(), [&](const json& l) { return l["name"] == name; });
  };
  EXPECT_EQ(named("Суша")["pictureBytes"], 0);  // its bands draw it; its object is searchable still
  EXPECT_EQ(named("Суша")["objectCount"], 1);
  EXPECT_GT(named("Пруды")["pictureBytes"], 0);
}

TEST_F(OrvixTool, BigPointLayersShareOneMarkerPictureOnceBandsCostTwiceTheirPoints) {
  // 60 000 points 4 m apart: no two share a pixel at any band, so every band
  // would draw all of them.
  json features = json::array();
  for (int i = 0; i < 60000; ++i)
    features.push_back({{"type", "Feature"}, {"properties", json::object()},
                        {"geometry", {{"type", "Point"}, {"coordinates", {2 + (i % 250) * 4, 2 + (i / 250) * 4}}}}});
  std::ofstream(dir / "points.geojson") << json{{"type", "FeatureCollection"}, {"features", features}}.dump();
  const json manifest = {{"coordinateUnits", "meter"},
                         {"minScale", 0.5},
                         {"maxScale", 64},
                         {"layers", {{{"name", "Опоры"}, {"objects", {{"geojson", "points.geojson"}}},
                                      {"style", {{"fill", "#C03030"}, {"markerSize", 2}}}}}}};
  const fs::path map = dir / "map";
  const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const json info = Info(map);
  std::vector<json> markers;
  for (const json& l : info["layers"])
    if (l["name"].get<std::string>().starts_with("Опоры — знаки")) markers.push_back(l);
  // Two bands of their own (twice the points), then one picture for the rest.
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0]["lowScale"], 0);
  EXPECT_EQ(markers[0]["highScale"], markers[1]["lowScale"]);
  EXPECT_EQ(markers[1]["highScale"], markers[2]["lowScale"]);
  EXPECT_EQ(markers[2]["highScale"], 0);
  // The shared picture keeps every marker the finest band would draw.
  EXPECT_GE(markers[2]["pictureBytes"].get<double>(), markers[1]["pictureBytes"].get<double>());
  EXPECT_GT(markers[2]["pictureBytes"].get<double>(), 60000 * 20);
}

}  // namespace
}  // namespace orvix
