// A map packs to the same bytes whatever the number of threads: labels are
// placed, pictures drawn and parts compressed side by side, and none of it
// may depend on which thread finishes first.
#include <random>
#include <sstream>

#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

class PackThreadsTest : public OrvixTool {
protected:
  // Named points, lines and areas crowded enough that most labels compete
  // and the placer works in several blocks.
  fs::path WriteSources() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(30, 40), y(50, 56), step(-0.02, 0.02);
    std::ostringstream points, lines, areas;
    const auto feature = [](std::ostringstream& out, int i, const std::string& name, const std::string& geometry) {
      out << (i ? "," : "") << R"({"type":"Feature","properties":{"name":")" << name << " " << i << R"(","rank":)" << i % 7
          << R"(},"geometry":)" << geometry << "}\n";
    };
    for (int i = 0; i < 8000; ++i)
      feature(points, i, "Пункт", R"({"type":"Point","coordinates":[)" + std::to_string(x(random)) + "," + std::to_string(y(random)) + "]}");
    for (int i = 0; i < 1500; ++i) {
      double px = x(random), py = y(random);
      std::string c;
      for (int k = 0; k < 6; ++k, px += step(random), py += step(random))
        c += (k ? "," : "") + std::string("[") + std::to_string(px) + "," + std::to_string(py) + "]";
      feature(lines, i, "Река", R"({"type":"LineString","coordinates":[)" + c + "]}");
    }
    for (int i = 0; i < 1000; ++i) {
      const double px = x(random), py = y(random), s = 0.05;
      std::ostringstream ring;
      ring << "[[" << px << "," << py << "],[" << px + s << "," << py << "],[" << px + s << "," << py + s << "],[" << px
           << "," << py + s << "],[" << px << "," << py << "]]";
      feature(areas, i, "Озеро", R"({"type":"Polygon","coordinates":[)" + ring.str() + "]}");
    }
    const json style = {{"labels", true}, {"labelPriority", "rank"}, {"fontSize", 9}, {"halo", "#FFFFFF"}};
    json layers = json::array();
    for (const auto& [name, text, look] :
         {std::tuple{"points", points.str(), json{{"fill", "#C03030"}, {"markerSize", 3}}},
          std::tuple{"lines", lines.str(), json{{"stroke", "#3070C0"}}},
          std::tuple{"areas", areas.str(), json{{"fill", "#C0D8F0"}, {"stroke", "#3070C0"}}}}) {
      std::ofstream(dir / (std::string(name) + ".geojson")) << R"({"type":"FeatureCollection","features":[)" << text << "]}";
      json s = style;
      s.update(look);
      layers.push_back({{"name", name}, {"objects", {{"source", (dir / (std::string(name) + ".geojson")).string()}}}, {"style", s}});
    }
    return WriteManifest({{"title", "Потоки"}, {"crs", "EPSG:3857"}, {"minScaleDenominator", 50000},
                          {"maxScaleDenominator", 20000000}, {"layers", layers}});
  }

  std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(PackThreadsTest, OneThreadAndAllPackTheSameBytes) {
  const fs::path manifest = WriteSources();
  std::ofstream(dir / "viewer") << "a viewer's bytes";
  const std::string all = (dir / "all").string(), one = (dir / "one").string();
  for (const std::string& form : {std::string("--map-only"), "--viewer '" + (dir / "viewer").string() + "'"}) {
    const TRun many = Run("pack '" + manifest.string() + "' " + form + " -o '" + all + "'");
    ASSERT_EQ(many.Status, 0) << many.Err;
    // One processor: the pool has one thread.
    const TRun single = RunCaught("taskset -c 0 '" + std::string(ORVIX_TOOL) + "' pack '" + manifest.string() + "' " +
                                  form + " -o '" + one + "'", dir);
    ASSERT_EQ(single.Status, 0) << single.Err;
    EXPECT_TRUE(Bytes(all) == Bytes(one)) << form;
    // Labels, markers and shapes were drawn, in more than one band.
    if (form == "--map-only") {
      EXPECT_GT(Load(all)->LayerCount(), 6);
    }
  }
}

}  // namespace
}  // namespace orvix
