// The tool against hostile input: a map whose texts carry terminal escape
// sequences, outputs that are one of the command's inputs, sources that never
// end, manifests that say a key twice, and outputs whose mode must be kept.

#include <sys/stat.h>

#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

// A square from 0,0 to 10,10 whose text is `label`.
void WriteSquare(const fs::path& file, const std::string& label) {
  const json square = {{"type", "FeatureCollection"},
                       {"features",
                        {{{"type", "Feature"},
                          {"properties", {{"label", label}}},
                          {"geometry", {{"type", "Polygon"}, {"coordinates", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}}}}}}}};
  std::ofstream(file) << square.dump();
}

TEST_F(OrvixTool, MapTextsReachTheTerminalEscaped) {
  // A window title and a clipboard write.
  const std::string hostile = "Озеро\x1b]0;title\x07 \x1b]52;c;ZWNobw==\x1b\\";
  WriteSquare(dir / "square.geojson", hostile);
  const json manifest = {{"layers", {{{"name", "Слой\x1b[2J"}, {"objects", {{"geojson", "square.geojson"}, {"textProperty", "label"}}}}}}};
  const fs::path map = dir / "m";
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only").Status, 0);

  const TRun identify = Run("identify '" + map.string() + "' --scale 1 5 5");
  EXPECT_EQ(identify.Status, 0) << identify.Err;
  EXPECT_EQ(identify.Out, "Озеро\\x1b]0;title\\x07 \\x1b]52;c;ZWNobw==\\x1b\\\n");

  // A message quoting a manifest's (or a map's) text, with a CSI of the 8-bit set.
  const json badField = {{"layers", {{{"objects", {{"geojson", "square.geojson"}, {"\x1b[31mназвание\xc2\x9b", 1}}}}}}};
  const TRun pack = Run("pack '" + WriteManifest(badField).string() + "' -o '" + (dir / "n").string() + "' --map-only");
  EXPECT_NE(pack.Status, 0);
  EXPECT_NE(pack.Err.find("\\x1b[31mназвание\\u009b"), std::string::npos) << pack.Err;
  for (const TRun* run : {&identify, &pack}) EXPECT_EQ((run->Out + run->Err).find_first_of("\x1b\x07"), std::string::npos);
}

TEST_F(OrvixTool, RepeatedManifestKeysAreRefusedByNameAndLine) {
  fs::copy_file(kSource / "tests/tools/data/tiny.emf", dir / "tiny.emf");
  const std::string layer = R"({"name": "a", "picture": "tiny.emf", "extent": [0, 0, 1, 1]})";
  struct TCase {
    std::string Text, Key, Line;
  } cases[] = {
      {"{\"version\": 2, \"password\": \"a\",\n \"password\": \"\", \"layers\": [" + layer + "]}", "password", "строка 2"},
      {"{\"layers\": [\n" + layer + ",\n" + R"({"name": "b", "picture": "tiny.emf", "name": "c"})" + "]}", "name", "строка 3"},
  };
  for (const TCase& c : cases) {
    std::ofstream(dir / "map.json") << c.Text;
    const TRun r = Run("pack '" + (dir / "map.json").string() + "' -o '" + (dir / "m").string() + "' --map-only");
    EXPECT_EQ(r.Status, 1) << c.Text;
    EXPECT_NE(r.Err.find("повторяется"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("\"" + c.Key + "\""), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Line), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(dir / "m"));
  }
}

}  // namespace
}  // namespace orvix
