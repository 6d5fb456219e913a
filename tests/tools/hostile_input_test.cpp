// The tool against hostile input: a map whose texts carry terminal escape
// sequences, outputs that are one of the command's inputs, sources that never
// end, manifests that say a key twice, and outputs whose mode must be kept.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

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

// A template of a million fields would cost gigabytes before any feature is
// read: more than a thousand is refused.
TEST_F(OrvixTool, TemplatesOfTooManyFieldsAreRefused) {
  WriteSquare(dir / "square.geojson", "Озеро");
  std::string fields;
  for (int i = 0; i < 1001; ++i) fields += "{label}";
  const json manifest = {{"layers", {{{"objects", {{"source", "square.geojson"}, {"text", fields}}}}}}};
  const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' --map-only -o '" + (dir / "m").string() + "'");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("1000"), std::string::npos) << r.Err;
  fields.resize(fields.size() - 7);
  const json fits = {{"layers", {{{"objects", {{"source", "square.geojson"}, {"text", fields}}}}}}};
  EXPECT_EQ(Run("pack '" + WriteManifest(fits).string() + "' --map-only -o '" + (dir / "m").string() + "'").Status, 0);
}

// The summary of a map of many layers is a few lines, and still JSON.
TEST_F(OrvixTool, InfoSummaryCountsWithoutListingLayers) {
  WriteSquare(dir / "square.geojson", "Озеро");
  const json layer = {{"objects", {{"source", "square.geojson"}, {"text", "{label}"}}}};
  const json manifest = {{"title", "T"}, {"layers", {layer, layer, layer}}};
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' --map-only -o '" + (dir / "m").string() + "'").Status, 0);
  for (const std::string& args : {"--summary '" + (dir / "m").string() + "'", "'" + (dir / "m").string() + "' --summary"}) {
    const TRun r = Run("info " + args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const json summary = json::parse(r.Out);
    EXPECT_EQ(summary["layerCount"], 3);
    EXPECT_EQ(summary["objectCount"], 3);
    EXPECT_EQ(summary["title"], "T");
    EXPECT_FALSE(summary.contains("layers"));
  }
}

// Every kind of input a command reads, named again (or through a second
// name) as its output: refused, the input left as it was.
TEST_F(OrvixTool, OutputsThatAreInputsAreRefused) {
  fs::copy_file(kSource / "tests/tools/data/tiny.emf", dir / "e.emf");
  WriteSquare(dir / "square.geojson", "Озеро");
  ASSERT_EQ(std::system(("ogr2ogr -f 'ESRI Shapefile' '" + (dir / "sq.shp").string() + "' '" + (dir / "square.geojson").string() + "'").c_str()), 0);
  // One manifest per source, named after it.
  const auto pack = [&](const std::string& source) {
    const json manifest = {{"layers", {{{"objects", {{"source", source}, {"text", "x"}}}}}}};
    return "pack '" + WriteManifest(manifest, source + ".json").string() + "' --map-only -o ";
  };
  ASSERT_EQ(Run(pack("square.geojson") + "'" + (dir / "m").string() + "'").Status, 0);
  fs::create_hard_link(dir / "e.emf", dir / "e-link.png");
  const struct {
    std::string Command, Output;
  } cases[] = {
      {"render '" + (dir / "e.emf").string() + "' --size 10x10 -o", "e.emf"},
      {"render '" + (dir / "e.emf").string() + "' --size 10x10 -o", "e-link.png"},
      {"render '" + (dir / "m").string() + "' --print -o", "m"},
      {pack("square.geojson"), "square.geojson"},
      {pack("sq.shp"), "sq.shp"},
      {pack("sq.shp"), "sq.dbf"},
      {pack("sq.shp"), "sq.shx"},
      {pack("sq.shp"), "sq.prj"},
      {pack("square.geojson"), "square.geojson.json"},
  };
  for (const auto& c : cases) {
    const std::string before = ReadFile(dir / c.Output);
    const TRun r = Run(c.Command + " '" + (dir / c.Output).string() + "'");
    EXPECT_EQ(r.Status, 1) << c.Command << c.Output;
    EXPECT_NE(r.Err.find("исходных"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFile(dir / c.Output), before) << c.Output;
  }
}

// An output that exists keeps its mode; a read-only one is replaced only
// with --force.
TEST_F(OrvixTool, ReplacedOutputsKeepTheirMode) {
  const std::string pack = "pack '" + WriteManifest({{"title", "T"}}).string() + "' --map-only -o '" + (dir / "m").string() + "'";
  const auto mode = [&] { return fs::status(dir / "m").permissions() & fs::perms::mask; };
  for (const fs::perms kept : {fs::perms::owner_read | fs::perms::owner_write, fs::perms(0640)}) {
    std::ofstream(dir / "m") << "old";
    fs::permissions(dir / "m", kept);
    ASSERT_EQ(Run(pack).Status, 0);
    EXPECT_EQ(mode(), kept);
    EXPECT_NE(ReadFile(dir / "m"), "old");
  }
  std::ofstream(dir / "m") << "old";
  fs::permissions(dir / "m", fs::perms(0444));
  const TRun refused = Run(pack);
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("--force"), std::string::npos) << refused.Err;
  EXPECT_EQ(ReadFile(dir / "m"), "old");
  const TRun forced = Run(pack + " --force");
  EXPECT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_NE(ReadFile(dir / "m"), "old");
  EXPECT_EQ(mode(), fs::perms(0444));
  // A new output gets what the umask gives.
  fs::remove(dir / "m");
  ASSERT_EQ(RunCaught("umask 027; '" + std::string(ORVIX_TOOL) + "' " + pack, dir).Status, 0);
  EXPECT_EQ(mode(), fs::perms(0640));
}

// FIFOs (and the like) as inputs block the reader for ever: each command
// refuses them before reading, well within the shell's limit here.
TEST_F(OrvixTool, FifoInputsAreRefusedBeforeReading) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  WriteSquare(dir / "square.geojson", "Озеро");
  ASSERT_EQ(std::system(("ogr2ogr -f 'ESRI Shapefile' '" + (dir / "sq.shp").string() + "' '" + (dir / "square.geojson").string() + "'").c_str()), 0);
  fs::remove(dir / "sq.dbf");
  ASSERT_EQ(::mkfifo((dir / "sq.DBF").c_str(), 0600), 0);  // GDAL finds it in either case
  const std::string fifo = "'" + (dir / "fifo").string() + "'";
  int manifests = 0;
  const auto pack = [&](const std::string& source) {
    const json manifest = {{"layers", {{{"objects", {{"source", source}, {"text", "x"}}}}}}};
    return "pack '" + WriteManifest(manifest, std::to_string(++manifests) + ".json").string() + "' --map-only -o '" +
           (dir / "m").string() + "'";
  };
  const std::string commands[] = {
      "info " + fifo,
      "identify " + fifo + " --scale 1 0 0",
      "render " + fifo + " --size 10x10 -o '" + (dir / "o.png").string() + "'",
      "render " + fifo + " --print -o '" + (dir / "o.pdf").string() + "'",
      pack("fifo"),
      pack("sq.shp"),
      pack("/vsizip/" + (dir / "fifo").string() + "/a.shp"),
  };
  for (const std::string& command : commands) {
    const TRun r = RunCaught("timeout 20 '" + std::string(ORVIX_TOOL) + "' " + command, dir);
    EXPECT_EQ(r.Status, 1) << command << ": " << r.Err;
    EXPECT_NE(r.Err.find("не обычный файл"), std::string::npos) << command << ": " << r.Err;
  }
}

// render says why it cannot write or read, as pack does.
TEST_F(OrvixTool, RenderSaysWhyAFileIsRefused) {
  fs::copy_file(kSource / "tests/tools/data/tiny.emf", dir / "e.emf");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  const std::string emf = "render '" + (dir / "e.emf").string() + "' --size 10x10 -o ";
  const struct {
    std::string Command, Reason;
  } cases[] = {
      {emf + "'" + (dir / "folder").string() + "'", "папка"},
      {emf + "/dev/null", "не обычный файл"},
      {emf + "'" + (dir / "fifo").string() + "'", "не обычный файл"},
      {emf + "'" + (dir / "missing/o.png").string() + "'", "No such file"},
      {"render '" + (dir / "folder").string() + "' --size 10x10 -o '" + (dir / "o.png").string() + "'", "не обычный файл"},
  };
  for (const auto& c : cases) {
    const TRun r = RunCaught("timeout 20 '" + std::string(ORVIX_TOOL) + "' " + c.Command, dir);
    EXPECT_EQ(r.Status, 1) << c.Command;
    EXPECT_NE(r.Err.find(c.Reason), std::string::npos) << c.Command << ": " << r.Err;
  }
}

// A filter the database refuses and a cut .dbf are no "bad geometry": the
// message carries GDAL's own first error.
TEST_F(OrvixTool, SourceFailuresGiveGdalsFirstError) {
  WriteSquare(dir / "square.geojson", "Озеро");
  for (const std::string& format : {"GPKG' '" + (dir / "sq.gpkg").string(), "ESRI Shapefile' '" + (dir / "sq.shp").string()})
    ASSERT_EQ(std::system(("ogr2ogr -f '" + format + "' '" + (dir / "square.geojson").string() + "'").c_str()), 0);
  fs::resize_file(dir / "sq.dbf", 100);
  const struct {
    json Objects;
    std::string Gdal;
  } cases[] = {
      {{{"source", "sq.gpkg"}, {"where", "label = = 1"}, {"text", "x"}}, "SQL"},
      {{{"source", "sq.shp"}, {"text", "x"}}, "DBF"},
  };
  for (const auto& c : cases) {
    const TRun r = Run("pack '" + WriteManifest({{"layers", {{{"objects", c.Objects}}}}}).string() + "' --map-only -o '" +
                       (dir / "m").string() + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.find("геометрия"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("не удаётся прочитать объект"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.Gdal), std::string::npos) << r.Err;
  }
}

// Sources GDAL would read without end: through the network unless the
// manifest allows it, past the time limit, or with more than one statement.
TEST_F(OrvixTool, SourcesThatNeverEndAreRefusedOrCut) {
  WriteSquare(dir / "square.geojson", "Озеро");
  const auto manifest = [&](const json& objects, bool allowNetwork = false) {
    json m = {{"layers", {{{"objects", objects}}}}};
    if (allowNetwork) m["allowNetwork"] = true;
    return "pack '" + WriteManifest(m).string() + "' --map-only -o '" + (dir / "m").string() + "'";
  };
  const TRun network = Run(manifest({{"source", "/vsicurl/http://127.0.0.1:9/a.geojson"}, {"text", "x"}}));
  EXPECT_EQ(network.Status, 1);
  EXPECT_NE(network.Err.find("allowNetwork"), std::string::npos) << network.Err;
  const TRun other = Run(manifest({{"source", "/vsistdin/"}, {"text", "x"}}));
  EXPECT_EQ(other.Status, 1);
  EXPECT_NE(other.Err.find("/vsizip/"), std::string::npos) << other.Err;
  const TRun semicolon = Run(manifest({{"geojson", "square.geojson"}, {"where", "label = 'a'; DROP TABLE x"}, {"text", "x"}}));
  EXPECT_EQ(semicolon.Status, 1);
  EXPECT_NE(semicolon.Err.find("«;»"), std::string::npos) << semicolon.Err;

  // A filter that never ends runs into the time limit.
  ASSERT_EQ(std::system(("ogr2ogr -f GPKG '" + (dir / "sq.gpkg").string() + "' '" + (dir / "square.geojson").string() + "'").c_str()), 0);
  const char* endless = "fid IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c WHERE x < 0)";
  const TRun runaway = Run(manifest({{"source", "sq.gpkg"}, {"where", endless}, {"text", "x"}}) + " --timeout 1");
  EXPECT_EQ(runaway.Status, 1);
  EXPECT_NE(runaway.Err.find("Чтение источника"), std::string::npos) << runaway.Err;
  EXPECT_NE(runaway.Err.find("больше 1 с"), std::string::npos) << runaway.Err;
  // Stopped by SQLite itself, so the message names the layer as other errors do.
  EXPECT_NE(runaway.Err.find("layers[0]"), std::string::npos) << runaway.Err;

  // A local server that accepts the connection and never answers.
  const int server = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(server, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url = "/vsicurl/http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/a.geojson";
  const auto start = std::chrono::steady_clock::now();
  const TRun stalled = Run(manifest({{"source", url}, {"text", "x"}}, true) + " --timeout 2");
  const auto took = std::chrono::steady_clock::now() - start;
  ::close(server);
  EXPECT_EQ(stalled.Status, 1);
  EXPECT_NE(stalled.Err.find("127.0.0.1"), std::string::npos) << stalled.Err;
  EXPECT_LT(took, std::chrono::seconds(15));
  EXPECT_FALSE(fs::exists(dir / "m"));
}

}  // namespace
}  // namespace orvix
