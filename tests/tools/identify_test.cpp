// `orvix identify` run as a process on the demo map: what it names at a
// point, its batch mode on standard input, and how it refuses bad input.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/one_layer_map.h"
#include "tests/tools/tool_process.h"

namespace {

namespace fs = std::filesystem;
using orvix::RunCaught;
using orvix::TRun;

const fs::path kViewer = ORVIX_DEMO_VIEWER;
const fs::path kBareMap = ORVIX_DEMO_MAP;

class IdentifyCommand : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orvix_identify_" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  TRun Run(const std::string& args, const std::string& input = "") {
    const fs::path in = dir / "stdin";
    std::ofstream(in, std::ios::binary) << input;
    return RunCaught(std::string("'") + ORVIX_TOOL + "' identify " + args + " <'" + in.string() + "'", dir);
  }

  fs::path dir;
};

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The index of the demo's layer of that name: the label and marker layers
// of its scale bands come first and between, then cities, big towns, other
// towns, rivers, lakes and countries, in metres of a conformal conic
// projection. Ten pixels at scale 0.0002 are 50 km.
int LayerIndex(const fs::path& dir, const std::string& name) {
  const std::string info = RunCaught(std::string("'") + ORVIX_TOOL + "' info '" + kBareMap.string() + "'", dir).Out;
  const nlohmann::json layers = nlohmann::json::parse(info)["layers"];
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i]["name"] == name) return int(i);
  return -1;
}

TEST_F(IdentifyCommand, NamesWhatTheViewerNamesAtAPoint) {
  const int cities = LayerIndex(dir, "Города"), rivers = LayerIndex(dir, "Реки");
  ASSERT_GT(cities, 0);
  ASSERT_GT(rivers, cities);
  const std::string kCities = "--layer " + std::to_string(cities);
  const std::string kRivers = "--layer " + std::to_string(rivers);
  const std::string spain = "Испания, население 40525002 чел.";
  struct TCase {
    std::string Args;
    std::string Answer;
  } cases[] = {
      {"--scale 0.0002 2728853 1525691", spain + "\n"},                                 // inside a country only
      {"--scale 0.0002 4198778 1715668", "Ватикан; Италия, население 58126212 чел.\n"},  // city first, then its country
      {"--scale 0.0002 " + kCities + " 4198778 1745668", "Ватикан\n"},   // 30 km away: within ten pixels
      {"--scale 0.0004 " + kCities + " 4198778 1745668", "\n"},          // the same point, zoomed in: too far
      {"--scale 0.0002 5712469 2524498", "Днепр; Украина, население 45700395 чел.\n"},  // on a river
      {"--scale 0.0002 " + kRivers + " 5712469 2524498", "Днепр\n"},     // the selected layer only
      {"--scale 0.0002 " + kRivers + " 2728853 1525691", "\n"},          // the selected layer has nothing there
      {"--scale 0.0002 1767032 2506909", "\n"},                    // at sea
      // Towns show from their layer's scale in, the big ones from 1:15 000 000
      // (0.000252), the others from 1:8 000 000 (0.000472); so does what identify names.
      {"--scale 0.0002 5097650 3809733", "Нева; Ладожское озеро; Россия, население 140041247 чел.\n"},
      {"--scale 0.0004 5097650 3809733", "Санкт-Петербург, 5028000 чел.; Нева; Россия, население 140041247 чел.\n"},
      {"--scale 0.0004 5503213 3589779", "Волга; Россия, население 140041247 чел.\n"},
      {"--scale 0.0005 5503213 3589779", "Тверь, 400212 чел.; Волга; Россия, население 140041247 чел.\n"},
  };
  for (const fs::path& map : {kViewer, kBareMap})
    for (const TCase& c : cases) {
      const TRun r = Run(Quoted(map) + " " + c.Args);
      EXPECT_EQ(r.Status, 0) << c.Args << ": " << r.Err;
      EXPECT_EQ(r.Out, c.Answer) << map << " " << c.Args;
    }
}

TEST_F(IdentifyCommand, AnswersOneLinePerInputLine) {
  const TRun r = Run(Quoted(kViewer) + " --scale 0.0002",
                     "2728853 1525691\n1767032 2506909\n\n  5712469\t2524498  \r\n4198778 1715668");
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "Испания, население 40525002 чел.\n\n\nДнепр; Украина, население 45700395 чел.\n"
                   "Ватикан; Италия, население 58126212 чел.\n");
}

TEST_F(IdentifyCommand, RefusesBadNumbersAndLayersWithStatusOne) {
  struct TCase {
    std::string Args, Input, Message;
  } cases[] = {
      {"--scale abc 1 1", "", "«abc»"},
      {"--scale 0 1 1", "", "«0»"},
      {"--scale 20 1 2x", "", "«2x»"},
      {"--scale 20 nan 1", "", "«nan»"},
      {"--scale 20 --layer 400 1 1", "", "слоя 400 нет"},
      {"--scale 20 --layer -1 1 1", "", "«-1»"},
      {"--scale 20", "2728853 1525691\n1,5 2\n", "строка 2"},
      {"--scale 20", "1 2 3\n", "строка 1"},
  };
  for (const TCase& c : cases) {
    const TRun r = Run(Quoted(kViewer) + " " + c.Args, c.Input);
    EXPECT_EQ(r.Status, 1) << c.Args;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << c.Args << ": " << r.Err;
  }
  // Lines before the bad one are answered.
  EXPECT_EQ(Run(Quoted(kViewer) + " --scale 0.0002", "2728853 1525691\nx y\n").Out,
            "Испания, население 40525002 чел.\n");
}

TEST_F(IdentifyCommand, ADamagedOrMissingMapIsAnErrorNotAnAnswer) {
  std::ofstream(dir / "junk.orvixmap", std::ios::binary) << "not a map at all";
  for (const fs::path& map : {dir / "junk.orvixmap", dir / "missing.orvixmap"}) {
    const TRun r = Run(Quoted(map) + " --scale 20 1 1");
    EXPECT_EQ(r.Status, 1) << map;
    EXPECT_EQ(r.Out, "") << map;
    EXPECT_FALSE(r.Err.empty()) << map;
  }
}

// A locked map names its objects and measures only for its password, as it
// prints and exports only for it.
TEST_F(IdentifyCommand, ALockedMapAnswersOnlyWithItsPassword) {
  const fs::path locked = dir / "locked.orvixmap";
  ASSERT_TRUE(orvix::test::WriteBytes(QString::fromStdString(locked.string()),
                                      orvix::test::PackedOneLayerMap({.Extent = {0, 400, 400, 0}, .Password = "abc"})));
  for (const char* ask : {" --scale 1 10 10", " --measure 0 0 100 0 100 100"}) {
    SCOPED_TRACE(ask);
    TRun r = Run(Quoted(locked) + ask);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("--password"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    r = Run(Quoted(locked) + " --password ABC" + ask);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Run(Quoted(locked) + " --password abc" + ask).Status, 0);
  }
}

TEST_F(IdentifyCommand, ACommandLineWithoutScaleOrMapShowsTheUsage) {
  for (const char* args : {"", "--scale 20", "MAP 1 1", "MAP --scale 20 1", "MAP --scale 20 --bogus 1 1"}) {
    const TRun r = Run(args);
    EXPECT_EQ(r.Status, 2) << args;
  }
}

}  // namespace

// Paris to Moscow on the demo: the packed viewer knows its system and gives
// the ellipsoid's figures first, then the plane's; the bare map stream knows
// none and gives the plane's as the viewer always did.
TEST_F(IdentifyCommand, MeasuresAFigureOnTheEllipsoidAndInThePlane) {
  const std::string parisMoscow = " --measure 3458733.126 2490341.730 5641907.097 3514765.770";
  TRun r = Run(Quoted(kViewer) + parisMoscow);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "Длина = 2493.65 км, последний сегмент = 2493.65 км, азимут = 58.7° (на эллипсоиде)\n"
            "Площадь = 0.00 кв.км, периметр = 4987.31 км (на эллипсоиде)\n"
            "Длина = 2411.57 км, последний сегмент = 2411.57 км (на плоскости карты)\n"
            "Площадь = 0.00 кв.км, периметр = 4823.15 км (на плоскости карты)\n");
  r = Run(Quoted(kBareMap) + parisMoscow);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out,
            "Длина = 2411.57 км, последний сегмент = 2411.57 км\n"
            "Площадь = 0.00 кв.км, периметр = 4823.15 км\n");
  // Germany's box, 6..15 E and 47.5..55 N, is 523 045.89 km² on the ellipsoid.
  r = Run(Quoted(kViewer) +
          " --measure 3708646.184 2324377.562 4364092.211 2328812.693 4309574.896 3133279.412 3752272.022 3129508.375");
  EXPECT_NE(r.Out.find("Площадь = 523045.89 кв.км, периметр = 2922.05 км (на эллипсоиде)"), std::string::npos) << r.Out;

  for (const char* bad : {" --measure 1 2", " --measure 1 2 3", " --measure --layer 0 1 2 3 4", " --measure 1 2 x 4"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(Run(Quoted(kViewer) + bad).Status, 0);
  }
}
