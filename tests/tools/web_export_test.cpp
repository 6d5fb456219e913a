// `orvix export-web` end to end: the demo exported, opened from a file:// path
// in headless chromium with the network off and driven as a user would
// (web/test/page_test.mjs), its picture compared with the viewer's own
// rendering of the same view, its object information with `orvix identify`.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/units.h"
#include "tests/support/image_compare.h"
#include "tests/tools/tool_process.h"

namespace {

namespace fs = std::filesystem;
using orvix::ReadFile;
using orvix::RunCaught;
using orvix::TRun;

const fs::path kWeb = fs::path(ORVIX_SOURCE_DIR) / "web";
const std::string kTool = ORVIX_TOOL;
const std::string kDemo = ORVIX_DEMO_VIEWER;

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Tool(const std::string& args) { return Quoted(kTool) + " " + args; }

std::string Node(const std::string& script, const std::string& args) {
  return Quoted(ORVIX_NODE) + " " + Quoted(kWeb / "test" / script) + " " + args;
}

// Layers of the demo, from the top: the scale bands' labels and city markers
// (0-28, no list entries of their own), cities, the big towns' markers of
// their three bands (30-32), big towns, the other towns' markers of their two
// (34-35), then the other towns, rivers, lakes, countries.
constexpr int kCities = 29;
constexpr int kBigTowns = 33;
constexpr int kTowns = 36;
constexpr int kCountries = 39;

QJsonObject Step(const QJsonObject& result, const char* name) {
  for (const QJsonValue& s : result["steps"].toArray())
    if (s["name"].toString() == QLatin1String(name)) return s.toObject();
  ADD_FAILURE() << "no step " << name;
  return {};
}

// The identify answer, one line per point, for points X Y at `scale`.
std::vector<std::string> Identify(const fs::path& dir, const fs::path& points, double scale, int layer) {
  std::ostringstream args;
  args.precision(17);
  args << "identify " << Quoted(kDemo) << " --scale " << scale;
  if (layer >= 0) args << " --layer " << layer;
  const TRun run = RunCaught(Tool(args.str()) + " <" + Quoted(points), dir);
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<std::string> lines;
  std::istringstream in(run.Out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What identify prints of a text: one line.
std::string OneLine(QString text) {
  text.replace('\r', ' ').replace('\n', ' ');
  return text.toStdString();
}

class WebExport : public testing::Test {
protected:
  static void SetUpTestSuite() {
    Dir = fs::temp_directory_path() / ("orvix_web_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    // Points over the demo's extent, from a fixed seed.
    std::mt19937 random(29);
    std::uniform_real_distribution<double> x(1800000, 7400000), y(1150000, 5600000);
    std::ofstream points(Dir / "points");
    points.precision(17);
    for (int i = 0; i < 200; ++i) points << x(random) << ' ' << y(random) << '\n';
    points.close();
    Exported = RunCaught(Tool("export-web " + Quoted(kDemo) + " -o " + Quoted(Dir / "demo.html")), Dir);
    if (Exported.Status != 0) return;
    Browsed = RunCaught(Node("page_test.mjs", Quoted(Dir / "demo.html") + " " + Quoted(Dir) + " " +
                                                  Quoted(Dir / "points") + " " + std::to_string(kCountries)),
                        Dir);
    Result = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(Dir / "result.json"))).object();

    // A map with a password, packed beside: its page is sealed.
    fs::copy(fs::path(ORVIX_SOURCE_DIR) / "tests/tools/data/tiny.emf", Dir / "tiny.emf");
    // Its two layers show on either side of the scale 20 pixels per unit.
    std::ofstream(Dir / "secret.json") << R"({"title": "Тайная карта", "password": "тайна",
      "extent": {"left": 0, "top": 100, "right": 100, "bottom": 0},
      "layers": [{"picture": "tiny.emf", "highScale": 20}, {"picture": "tiny.emf", "lowScale": 20}]})";
    Sealed = RunCaught(Tool("pack " + Quoted(Dir / "secret.json") + " -o " + Quoted(Dir / "secret.orvixmap") + " --map-only") +
                           " && " + Tool("export-web " + Quoted(Dir / "secret.orvixmap") + " --password тайна -o " +
                                         Quoted(Dir / "secret.html")) +
                           " && " + Node("sealed_test.mjs", Quoted(Dir / "secret.html") + " " + Quoted(Dir) + " тайна"),
                       Dir);
    SealedResult = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(Dir / "sealed.json"))).object();

    // A map of 25 000 objects, whose big layers go as tiles.
    Tiled = RunCaught(Node("../../bench/web/make_big_map.mjs", "25000 " + Quoted(Dir / "tiled")) + " && " +
                          Tool("pack " + Quoted(Dir / "tiled" / "big.json") + " -o " + Quoted(Dir / "tiled.orvixmap") +
                               " --map-only") +
                          " && " + Tool("export-web " + Quoted(Dir / "tiled.orvixmap") + " -o " + Quoted(Dir / "tiled.html")) +
                          " && " + Node("tiles_test.mjs", Quoted(Dir / "tiled.html") + " " + Quoted(Dir)),
                      Dir);
    TiledResult = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(Dir / "tiles.json"))).object();
  }
  static void TearDownTestSuite() {
    // A failure leaves the pictures and the page's answers for a look.
    if (!testing::UnitTest::GetInstance()->current_test_suite()->Failed()) fs::remove_all(Dir);
  }
  void SetUp() override {
    ASSERT_EQ(Exported.Status, 0) << Exported.Err;
    ASSERT_EQ(Browsed.Status, 0) << Browsed.Err << Result["failure"].toString().toStdString();
  }

  static inline fs::path Dir;
  static inline TRun Exported, Browsed, Sealed, Tiled;
  static inline QJsonObject Result, SealedResult, TiledResult;
};

TEST_F(WebExport, OpensOfflineWithTheMapsTitleAndLayers) {
  EXPECT_TRUE(Result["foreign"].toArray().isEmpty()) << QJsonDocument(Result["foreign"].toArray()).toJson().toStdString();
  EXPECT_TRUE(Result["errors"].toArray().isEmpty()) << QJsonDocument(Result["errors"].toArray()).toJson().toStdString();
  EXPECT_EQ(Result["title"].toString(), QString::fromUtf8("Европа: демонстрационная карта"));
  EXPECT_EQ(Result["layers"].toArray(),
            QJsonArray({QString::fromUtf8("Города"), QString::fromUtf8("Крупные города"), QString::fromUtf8("Другие города"),
                        QString::fromUtf8("Реки"), QString::fromUtf8("Озёра"), QString::fromUtf8("Страны")}));
  EXPECT_EQ(Result["entries"].toArray(), QJsonArray({kCities, kBigTowns, kTowns, kTowns + 1, kTowns + 2, kCountries}));
  const QJsonObject phone = Step(Result, "phone");
  EXPECT_TRUE(phone["folded"].toBool());
  EXPECT_TRUE(phone["opened"].toBool());
  EXPECT_TRUE(phone["foreign"].toArray().isEmpty());
}

TEST_F(WebExport, WholeMapLooksAsTheViewerDrawsIt) {
  const QJsonArray box = Result["start"].toObject()["box"].toArray();
  const std::string size = std::to_string(box[2].toInt()) + "x" + std::to_string(box[3].toInt());
  const TRun render = RunCaught(Tool("render " + Quoted(kDemo) + " --screen --window " + size + " -o " +
                                     Quoted(Dir / "viewer.png")), Dir);
  ASSERT_EQ(render.Status, 0) << render.Err;
  const QImage viewer(QString::fromStdString((Dir / "viewer.png").string()));
  const QImage page(QString::fromStdString((Dir / "map.png").string()));
  const QRgb background = qRgb(0xCF, 0xE3, 0xF2);
  const orvix::test::ImageAgreement agreement =
      orvix::test::CompareImages(viewer.convertToFormat(QImage::Format_ARGB32),
                                 page.convertToFormat(QImage::Format_ARGB32), orvix::test::kColourTolerance, background);
  ASSERT_TRUE(agreement.sameSize);
  RecordProperty("agreement", std::to_string(agreement.Worst()));
  std::printf("drawn-pixel agreement: forward %.4f, backward %.4f\n", agreement.forward, agreement.backward);
  EXPECT_GE(agreement.Worst(), 0.97) << "forward " << agreement.forward << ", backward " << agreement.backward;
  if (agreement.Worst() < 0.97) orvix::test::SaveDiffImage(viewer, page, QString::fromStdString((Dir / "diff.png").string()));
}

TEST_F(WebExport, BubbleSaysWhatIdentifySays) {
  const double scale = Result["start"].toObject()["scale"].toDouble();
  const QJsonObject click = Step(Result, "click");
  const QJsonArray point = click["point"].toArray();
  {
    std::ofstream one(Dir / "click");
    one.precision(17);
    one << point[0].toDouble() << ' ' << point[1].toDouble() << '\n';
  }
  const std::vector<std::string> answer = Identify(Dir, Dir / "click", scale, -1);
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_FALSE(answer[0].empty());
  EXPECT_EQ(OneLine(click["bubble"].toString()), answer[0]);

  const QJsonObject info = Result["info"].toObject();
  for (const auto& [key, layer] : {std::pair{"all", -1}, std::pair{"selected", kCountries}}) {
    const std::vector<std::string> expected = Identify(Dir, Dir / "points", scale, layer);
    const QJsonArray shown = info[key].toArray();
    ASSERT_EQ(shown.size(), qsizetype(expected.size())) << key;
    int named = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(OneLine(shown[i].toString()), expected[size_t(i)]) << key << " point " << i;
      named += !expected[size_t(i)].empty();
    }
    EXPECT_GT(named, 50) << key;  // the points name something, not only sea
  }
}

TEST_F(WebExport, LayerListHidesLayersAndRestrictsInformation) {
  const QJsonObject toggle = Step(Result, "toggle");
  EXPECT_TRUE(toggle["changed"].toBool());
  const QString country = Step(Result, "click")["bubble"].toString();
  EXPECT_FALSE(toggle["hiddenText"].toString().contains(country));
  // The entry's band layers (its labels) are hidden with it.
  EXPECT_EQ(toggle["bands"].toArray(), QJsonArray({false, false, false, false, false}));
  // Checked again, the map is as it was.
  const QImage first(QString::fromStdString((Dir / "map.png").string()));
  const QImage again(QString::fromStdString((Dir / "toggle-again.png").string()));
  EXPECT_GE(orvix::test::CompareImages(first, again).Worst(), 0.99);

  const QJsonArray selected = Step(Result, "select")["selectedText"].toArray();
  EXPECT_EQ(selected[0].toArray(), QJsonArray({kCities, ""}));
  EXPECT_EQ(selected[1].toArray(), QJsonArray({kCountries, country}));
  EXPECT_EQ(Step(Result, "select")["selection"].toInt(), -1);
}

TEST_F(WebExport, ZoomsWithinTheMapsLimitsAndPans) {
  const QJsonObject wheel = Step(Result, "wheel");
  EXPECT_NEAR(wheel["ratio"].toDouble(), 1.25, 1e-9);
  // 1:N at 96 pixels an inch follows the view, on the ellipsoid at the
  // view's centre (the demo knows its system): the ground under 100 km of
  // the map there as identify measures it; 1.25 times less after a notch.
  const QJsonArray center = Result["start"].toObject()["center"].toArray();
  std::ostringstream args;
  args.precision(17);
  args << "identify " << Quoted(kDemo) << " --measure " << center[0].toDouble() - 5e4 << ' ' << center[1].toDouble() << ' '
       << center[0].toDouble() + 5e4 << ' ' << center[1].toDouble();
  const TRun across = RunCaught(Tool(args.str()), Dir);
  ASSERT_EQ(across.Status, 0) << across.Err;
  const double groundPerUnit = std::stod(across.Out.substr(across.Out.find("= ") + 2)) * 1000 / 1e5;
  const double whole = groundPerUnit / Result["start"].toObject()["scale"].toDouble() / (0.0254 / 96);
  EXPECT_GT(std::abs(groundPerUnit - 1), 0.005) << "the projection's scale factor counts";
  const auto denominator = [](QString text) { return text.remove(0, 2).remove(QChar(0xA0)).toDouble(); };
  EXPECT_NEAR(denominator(Result["scaleText"].toString()), whole, whole * 0.005);
  EXPECT_NEAR(denominator(wheel["scaleText"].toString()), whole / 1.25, whole * 0.005);
  const QJsonArray limits = wheel["limits"].toArray();
  EXPECT_NEAR(wheel["farOut"].toDouble() / limits[0].toDouble(), 1, 1e-12);
  EXPECT_NEAR(wheel["farIn"].toDouble() / limits[1].toDouble(), 1, 1e-12);
  const double scale = Result["start"].toObject()["scale"].toDouble();
  const QJsonArray before = wheel["pointBefore"].toArray(), after = wheel["pointAfter"].toArray();
  EXPECT_LT(std::hypot(before[0].toDouble() - after[0].toDouble(), before[1].toDouble() - after[1].toDouble()) * scale, 1)
      << "the point under the pointer stays there";

  const QJsonObject pan = Step(Result, "pan");
  EXPECT_NEAR(pan["home"].toDouble(), scale, scale * 1e-12);
  EXPECT_NEAR(pan["dx"].toDouble(), -100, 0.5);
  EXPECT_NEAR(pan["dy"].toDouble(), 50, 0.5);
  const QJsonObject previous = Step(Result, "previous");
  EXPECT_EQ(previous["center"].toArray(), previous["home"].toArray());
}

TEST_F(WebExport, MeasuresAndFinds) {
  // The demo knows its system: the page measures on the ellipsoid, and says
  // so, as the viewer does (identify --measure's first line, with the
  // page's decimal comma).
  const QJsonObject measure = Step(Result, "measure");
  const auto onEarth = [&](const QJsonArray& ends, int line = 0) {
    std::ostringstream args;
    args.precision(17);
    args << "identify " << Quoted(kDemo) << " --measure";
    for (const QJsonValue& end : ends) args << ' ' << end[0].toDouble() << ' ' << end[1].toDouble();
    const TRun run = RunCaught(Tool(args.str()), Dir);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return QString::fromStdString(run.Out).section('\n', line, line).replace(QRegularExpression("(\\d)\\.(\\d)"), "\\1,\\2");
  };
  const QString text = measure["text"].toString();
  EXPECT_TRUE(text.endsWith(QString::fromUtf8(" (на эллипсоиде)"))) << text.toStdString();
  EXPECT_EQ(text, onEarth(measure["ends"].toArray()));
  const QJsonObject capitals = measure["capitals"].toObject();
  EXPECT_EQ(capitals["text"].toString(), onEarth(capitals["ends"].toArray()));
  EXPECT_EQ(capitals["square"].toString(), onEarth(capitals["ring"].toArray(), 1));
  // Paris to Moscow along the geodesic: about 2494 km.
  const QString kilometres = capitals["text"].toString().section(QString::fromUtf8(" км"), 0, 0).section("= ", 1);
  EXPECT_NEAR(QString(kilometres).replace(',', '.').toDouble(), 2494, 2) << capitals["text"].toString().toStdString();
  EXPECT_TRUE(measure["scaleText"].toString().startsWith("1:"));
  const QJsonArray found = Step(Result, "find")["found"].toArray();
  ASSERT_FALSE(found.isEmpty());
  EXPECT_EQ(found[0].toString(), QString::fromUtf8("Париж — Города"));
  EXPECT_EQ(Step(Result, "find")["marked"].toArray(), found);
}

// Tiles are the player's pictures at fixed levels, resampled to the view:
// markers and labels a few pixels large come out differently from the
// viewer's own drawing at the view's scale (about 0.7 of its pixels are
// matched, 0.5 the other way), but a missing or misplaced tile shows.
TEST_F(WebExport, TiledLayersShowTheMapAsTheViewerDoes) {
  ASSERT_EQ(Tiled.Status, 0) << Tiled.Err << TiledResult["failure"].toString().toStdString();
  // Per scale band, from the top: the points' labels and markers, the
  // roads' and the areas' drawings; the owners' own layers draw nothing
  // (their bands do). Bands with big pictures go as tiles, the rest as SVG.
  const QJsonValue none;
  EXPECT_EQ(TiledResult["formats"].toArray(),
            QJsonArray({"svg",   "tiles", "tiles", "tiles", "tiles", "tiles", "tiles", "tiles", "tiles",
                        "tiles", "tiles", "tiles", "tiles", "svg",   "svg",   "svg",   "svg",   none,
                        "svg",   "svg",   none,    "svg",   "svg",   "tiles", none}));
  EXPECT_TRUE(TiledResult["foreign"].toArray().isEmpty());
  EXPECT_TRUE(TiledResult["errors"].toArray().isEmpty());
  const QJsonArray box = TiledResult["box"].toArray();
  const std::string size = std::to_string(box[0].toInt()) + "x" + std::to_string(box[1].toInt());
  const TRun render = RunCaught(Tool("render " + Quoted(Dir / "tiled.orvixmap") + " --screen --window " + size + " -o " +
                                     Quoted(Dir / "tiled-viewer.png")), Dir);
  ASSERT_EQ(render.Status, 0) << render.Err;
  const QImage viewer(QString::fromStdString((Dir / "tiled-viewer.png").string()));
  const QImage page(QString::fromStdString((Dir / "tiles.png").string()));
  const orvix::test::ImageAgreement agreement = orvix::test::CompareImages(
      viewer.convertToFormat(QImage::Format_ARGB32), page.convertToFormat(QImage::Format_ARGB32));
  ASSERT_TRUE(agreement.sameSize);
  std::printf("tiled drawn-pixel agreement: forward %.4f, backward %.4f\n", agreement.forward, agreement.backward);
  EXPECT_GE(agreement.forward, 0.6);
  EXPECT_GE(agreement.backward, 0.4);
}

TEST_F(WebExport, SealedPageShowsNothingBeforeThePasswordAndAllowsThreeTries) {
  ASSERT_EQ(Sealed.Status, 0) << Sealed.Err << SealedResult["failure"].toString().toStdString();
  const QJsonObject before = SealedResult["before"].toObject();
  EXPECT_EQ(before["title"].toString(), QString::fromUtf8("Карта"));
  EXPECT_FALSE(before["text"].toString().contains(QString::fromUtf8("Тайная")));
  EXPECT_FALSE(before["map"].toBool());
  EXPECT_EQ(SealedResult["firstWrong"].toString(), QString::fromUtf8("Пароль введен неправильно"));
  const QJsonObject opened = SealedResult["opened"].toObject();
  EXPECT_EQ(opened["heading"].toString(), QString::fromUtf8("Тайная карта"));
  EXPECT_TRUE(opened["map"].toBool());
  EXPECT_TRUE(SealedResult["foreign"].toArray().isEmpty());
  // A layer shows at scales from its low scale up to (not including) its high scale.
  const QJsonArray ranges = SealedResult["ranges"].toArray();
  ASSERT_EQ(ranges.size(), 2);
  const QJsonArray whole = ranges[0].toArray(), closer = ranges[1].toArray();
  EXPECT_LT(whole[0].toDouble(), 20);
  EXPECT_GE(closer[0].toDouble(), 20);
  EXPECT_EQ(whole[1].toArray(), QJsonArray({true, false}));
  EXPECT_EQ(closer[1].toArray(), QJsonArray({false, true}));

  const QJsonObject refused = SealedResult["refused"].toObject();
  EXPECT_FALSE(refused["map"].toBool());
  EXPECT_FALSE(refused["prompt"].toBool());
  EXPECT_TRUE(refused["text"].toString().startsWith(QString::fromUtf8("Пароль введен неправильно")));
}

// Texts Windows-1251 lacks travel in their exact form beside the map; the
// page shows those and finds with or without diacritics, as the viewer does.
TEST(WebExportTexts, ExactTextsShownAndFoundWithOrWithoutDiacritics) {
  const fs::path dir = fs::temp_directory_path() / ("orvix_web_texts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "places.geojson") << R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {"name": "Łódź"}, "geometry": {"type": "Point", "coordinates": [19.5, 51.8]}},
    {"type": "Feature", "properties": {"name": "Αθήνα"}, "geometry": {"type": "Point", "coordinates": [23.7, 37.9]}},
    {"type": "Feature", "properties": {"name": "Зёрнышко"}, "geometry": {"type": "Point", "coordinates": [30, 50]}}]})";
  std::ofstream(dir / "map.json") << R"({"title": "Ísland og Ελλάδα", "layers": [{"name": "Города — Πόλεις",
    "objects": {"geojson": "places.geojson"}, "style": {"labels": true}}]})";
  fs::copy_file("/bin/true", dir / "viewer");
  const TRun run = RunCaught(Tool("pack " + Quoted(dir / "map.json") + " -o " + Quoted(dir / "packed") + " --viewer " +
                                  Quoted(dir / "viewer")) +
                                 " && " + Tool("export-web " + Quoted(dir / "packed") + " -o " + Quoted(dir / "page.html")) +
                                 " && " + Node("texts_test.mjs", Quoted(dir / "page.html") + " lodz ŁÓDŹ Athena αθηνα зерн"),
                             dir);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const QJsonObject page = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out)).object();
  EXPECT_EQ(page["title"].toString(), QString::fromUtf8("Ísland og Ελλάδα"));
  EXPECT_EQ(page["layers"].toArray(), QJsonArray({QString::fromUtf8("Города — Πόλεις")}));
  const QString lodz = QString::fromUtf8("Łódź"), athens = QString::fromUtf8("Αθήνα");
  EXPECT_EQ(page["texts"].toArray(), QJsonArray({lodz, athens, QString::fromUtf8("Зёрнышко")}));
  const QJsonObject found = page["found"].toObject();
  EXPECT_EQ(found["lodz"].toArray(), QJsonArray({lodz}));
  EXPECT_EQ(found[QString::fromUtf8("ŁÓDŹ")].toArray(), QJsonArray({lodz}));
  EXPECT_EQ(found["Athena"].toArray(), QJsonArray({athens}));
  EXPECT_EQ(found[QString::fromUtf8("αθηνα")].toArray(), QJsonArray({athens}));
  EXPECT_EQ(found[QString::fromUtf8("зерн")].toArray(), QJsonArray({QString::fromUtf8("Зёрнышко")}));
  if (!testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
