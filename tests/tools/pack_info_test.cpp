// Runs the built orvix tool: pack manifests, read them back with info and
// with the document reader.

#include <algorithm>

#include "base/cp1251.h"
#include "document/data_resource.h"
#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

// Runs the built tool's pack and info commands and compares what the packed file holds with what
// the manifest asked for. A test puts its inputs into the fixture's folder, packs them, checks the
// exit status, and then reads the result through info's JSON, the document reader or a search for
// an appended resource. The status comes first because the later steps need a finished file.
// Manifests written there name their sources by relative path, so those files must be in the
// folder before pack runs. Where a viewer is needed, a copy of /bin/true serves, since it can be
// run and exits with 0.
TEST_F(OrvixTool, DemoManifestRoundTripsThroughInfo) {
  const fs::path demo = kSource / "resources/demo/demo.json";
  const fs::path map = dir / "demo.bin";
  const TRun pack = Run("pack '" + demo.string() + "' -o '" + map.string() + "' --map-only");
  ASSERT_EQ(pack.Status, 0) << pack.Err;
  const json manifest = json::parse(ReadFile(demo));
  const json info = Info(map);
  for (const char* key : {"title", "author", "version", "backgroundColor"}) EXPECT_EQ(info[key], manifest[key]) << key;
  // A conformal projection in metres, limits given as 1:N.
  EXPECT_EQ(manifest["crs"], "EPSG:3034");
  EXPECT_EQ(info["coordinateUnits"], "meter");
  EXPECT_EQ(info["displayUnits"], "kilometer");
  // The smallest denominator gives the largest scale, in pixels per metre at 96 pixels to an inch
  // of 0.0254 m. For 1:25000 that is 3779.53 / 25000, about 0.151.
  EXPECT_DOUBLE_EQ(info["maxScale"].get<double>(), 96 / 0.0254 / manifest["minScaleDenominator"].get<double>());
  // info tells whether there is a password but not what it is; an empty one in the manifest counts
  // as none.
  EXPECT_EQ(info["hasPassword"], !manifest["password"].get<std::string>().empty());
  EXPECT_FALSE(info.contains("password"));
  // The label layers of the scale bands come first, above every layer of
  // shapes; the markers of cities and towns have a layer per band too, above
  // theirs.
  ASSERT_GT(info["layers"].size(), manifest["layers"].size());
  std::vector<json> layers;
  for (const json& l : info["layers"]) {
    const std::string name = l["name"];
    // Layers that pack adds are told apart by the suffix in their names. The rest keep their
    // order, so layers[i] can be paired with the manifest's layer i below.
    if (name.find(" — подписи") == std::string::npos && name.find(" — знаки") == std::string::npos) {
      layers.push_back(l);
      continue;
    }
    SCOPED_TRACE(name);
    EXPECT_EQ(l["objectCount"], 0);
    // Zero means no limit on that side, so a band layer must be bounded on at least one.
    EXPECT_TRUE(l["lowScale"].get<double>() > 0 || l["highScale"].get<double>() > 0);
    EXPECT_GT(l["pictureBytes"], 0);
  }
  ASSERT_EQ(layers.size(), manifest["layers"].size());
  for (size_t i = 0; i < manifest["layers"].size(); ++i) {
    SCOPED_TRACE(i);
    const json& m = manifest["layers"][i];
    const json& l = layers[i];
    EXPECT_EQ(l["name"], m["name"]);
    EXPECT_EQ(l["visible"], m["visible"]);
    // Keys left out of a manifest layer have defaults: transparency 0, version 2, and the extent
    // of the whole manifest.
    EXPECT_EQ(l["transparency"], m.value("transparency", 0));
    EXPECT_EQ(l["imageIndex"], m["imageIndex"]);
    EXPECT_EQ(l["version"], m.value("version", 2));
    EXPECT_EQ(l["extent"], m.value("extent", manifest["extent"]));
    // Layers with a style get a picture drawn from their objects, but
    // points are drawn by their bands' marker layers.
    const json features = json::parse(ReadFile(demo.parent_path() / m["objects"]["source"].get<std::string>()))["features"];
    // all_of is true for an empty list, so a layer without features counts as points and is
    // expected to have no picture.
    const bool points = std::all_of(features.begin(), features.end(),
                                    [](const json& f) { return f["geometry"]["type"] == "Point"; });
    if (m.contains("picture")) {
      // A picture given as a file is stored at its full length, whatever the style says.
      EXPECT_EQ(l["pictureBytes"], fs::file_size(demo.parent_path() / m["picture"].get<std::string>()));
    } else {
      EXPECT_EQ(l["pictureBytes"].get<size_t>() > 0, m.contains("style") && !points);
    }
    // A layer shown only from 1:N in, and so are its band layers.
    const double low = m.contains("maxScaleDenominator") ? 96 / 0.0254 / m["maxScaleDenominator"].get<double>() : 0;
    // The largest denominator gives the lower limit: 1:8000000 becomes 3779.53 / 8000000, about
    // 0.00047 pixels per metre. Without the key the limit is 0.
    EXPECT_DOUBLE_EQ(l["lowScale"].get<double>(), low);
    for (const json& band : info["layers"])
      if (band["name"].get<std::string>().starts_with(m["name"].get<std::string>() + " — ")) {
        // A band may start further in than its layer but not further out, or its labels and
        // markers would show while the layer itself is hidden.
        EXPECT_GE(band["lowScale"].get<double>(), low) << band["name"];
      }
    // Features with a Russian name become objects; the others are only drawn.
    const auto named = std::count_if(features.begin(), features.end(),
                                     [](const json& f) { return f["properties"]["name_ru"].is_string(); });
    EXPECT_EQ(l["objectCount"], named);
  }
}

// A map big enough to take a while to read carries an overview after it;
// a bare map stream does not, and a damaged one is reported while the map
// stays readable.
TEST_F(OrvixTool, PackedViewerCarriesTheOverviewOfABigMap) {
  {
    // The enclosing block closes the stream, so the whole file is on disk before pack reads it.
    std::ofstream out(dir / "squares.geojson");
    out << R"({"type": "FeatureCollection", "features": [)";
    for (int i = 0; i < 20000; ++i) {
      // Integer division lays the shapes out in 100 rows of 200, one unit apart: i = 201 gives x =
      // 1, y = 1. The ring returns to its start after three corners, so each shape is a right
      // triangle with legs of 0.5.
      const double x = i % 200, y = i / 200;
      out << (i ? "," : "") << R"({"type": "Feature", "properties": {"name": "S"}, "geometry": {"type": "Polygon", )"
          << R"("coordinates": [[[)" << x << "," << y << "],[" << x + 0.5 << "," << y << "],[" << x + 0.5 << ","
          << y + 0.5 << "],[" << x << "," << y << "]]]}}";
    }
    out << "]}";
  }
  const fs::path viewer = dir / "viewer", packed = dir / "packed", bare = dir / "bare";
  fs::copy_file("/bin/true", viewer);
  const json manifest = {{"layers", {{{"objects", {{"geojson", "squares.geojson"}, {"textProperty", "name"}}},
                                      {"style", {{"fill", "#808080"}}}}}}};
  const std::string m = WriteManifest(manifest).string();
  ASSERT_EQ(Run("pack '" + m + "' -o '" + packed.string() + "' --viewer '" + viewer.string() + "'").Status, 0);
  const json overview = Info(packed)["overview"];
  ASSERT_EQ(overview["levels"].size(), 2u);
  EXPECT_EQ(overview["levels"][1]["width"], 2 * overview["levels"][0]["width"].get<int>());
  ASSERT_EQ(Run("pack '" + m + "' -o '" + bare.string() + "' --map-only").Status, 0);
  EXPECT_FALSE(FindAppendedResource(bare.string(), "ORVIX_OVERVIEW"));
  // The new record follows the good overview and is the one info finds. It must not fall back to
  // the earlier one, but leave the overview out and set overviewDamaged.
  AppendResource(packed, "ORVIX_OVERVIEW", "ORVXOVW1 not an overview");
  const json info = Info(packed);
  // The squares' own layer lies under the layers that draw them per scale band.
  EXPECT_EQ(info["layers"].back()["objectCount"], 20000);
  EXPECT_FALSE(info.contains("overview"));
  EXPECT_EQ(info["overviewDamaged"], true);
}

TEST_F(OrvixTool, GeoJsonGeometriesBecomeShapes) {
  fs::copy(kSource / "tests/tools/data/shapes.geojson", dir / "shapes.geojson");
  const json manifest = {{"layers", {{{"name", "Слой"}, {"objects", {{"geojson", "shapes.geojson"}, {"textProperty", "label"}}}}}}};
  const TRun pack = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + (dir / "m").string() + "' --map-only");
  ASSERT_EQ(pack.Status, 0) << pack.Err;
  EXPECT_NE(pack.Err.find("2"), std::string::npos);  // the two features without text are reported

  const auto doc = Load(dir / "m");
  const TMapViewerLayer& layer = doc->Layer(0);
  // Features without text do not become objects, so the indexes below count only those that have
  // one.
  ASSERT_EQ(layer.ObjectCount(), 5);
  // Object texts are held in Windows-1251 and must be converted before they are compared with the
  // UTF-8 literals here.
  EXPECT_EQ(Cp1251ToUtf8(layer.ObjectText(0)), "Озеро с островом");
  EXPECT_EQ(Cp1251ToUtf8(layer.ObjectText(3)), "42");

  const TPolyShape* lake = AsPolyShape(layer.Objects(0));
  // Polygons and polylines share one class, so a successful cast is not enough and the kind has to
  // be checked too.
  ASSERT_TRUE(lake && lake->Kind() == skPolygon);
  ASSERT_EQ(lake->NumParts, 2);  // the hole is a second part; closing points are dropped
  // Parts holds the number of points in each part, not where it starts. The outer ring has 4
  // points, so the hole's 3 begin at Points[4].
  EXPECT_EQ(lake->Parts[0], 4);
  EXPECT_EQ(lake->Parts[1], 3);
  EXPECT_EQ(lake->Points[4], (TFlatPoint{4, 4}));
  EXPECT_EQ(lake->Bounds, (TFlatRect{0, 10, 10, 0}));

  const TPolyShape* islands = AsPolyShape(layer.Objects(1));
  ASSERT_TRUE(islands && islands->Kind() == skPolygon);
  EXPECT_EQ(islands->NumParts, 2);
  // NumPoints is the total over both parts. A feature made of several polygons stays one object
  // with one text.
  EXPECT_EQ(islands->NumPoints, 6);

  const TPolyShape* road = AsPolyShape(layer.Objects(2));
  ASSERT_TRUE(road && road->Kind() == skPolyLine);
  EXPECT_EQ(road->NumParts, 2);
  EXPECT_EQ(road->Parts[1], 3);

  const TPointSetShape* wells = AsPointSetShape(layer.Objects(3));
  ASSERT_TRUE(wells && wells->Kind() == skMultiPoint);
  EXPECT_EQ(wells->NumPoints, 2);

  const TPointShape* well = AsPointShape(layer.Objects(4));
  ASSERT_TRUE(well);
  EXPECT_EQ(well->X, -3.5);
  // No extent given: the layer covers its objects.
  EXPECT_EQ(layer.Extent, (TFlatRect{-3.5, 30, 32, 0}));

  const json info = Info(dir / "m");
  // The counts add up to the five objects read above; both the lake and the islands are polygons.
  EXPECT_EQ(info["layers"][0]["objectsByKind"], (json{{"Point", 1}, {"PolyLine", 1}, {"Polygon", 2}, {"MultiPoint", 1}}));
}

TEST_F(OrvixTool, PackedViewerCarriesTheMapAndStaysExecutable) {
  const fs::path viewer = dir / "viewer";
  fs::copy_file("/bin/true", viewer);
  fs::copy(kSource / "tests/tools/data/tiny.emf", dir / "tiny.emf");
  // The password needs map version 2, as version 1 with a password is refused. The layer's own
  // version is independent of it and stays 1.
  const json manifest = {{"title", "Пароль"},
                         {"password", "тайна"},
                         {"version", 2},
                         {"layers", {{{"picture", "tiny.emf"}, {"version", 1}}}}};
  const fs::path packed = dir / "packed";
  const std::string manifestPath = WriteManifest(manifest).string();
  TRun r = Run("pack '" + manifestPath + "' -o '" + packed.string() + "' --viewer '" + viewer.string() + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The map is appended, so the file must begin with the viewer's bytes unchanged.
  EXPECT_EQ(ReadFile(packed).substr(0, fs::file_size(viewer)), ReadFile(viewer));
  EXPECT_EQ(std::system(("'" + packed.string() + "'").c_str()), 0);  // still runs

  json info = Info(packed);
  EXPECT_EQ(info["title"], "Пароль");
  EXPECT_EQ(info["hasPassword"], true);
  EXPECT_EQ(info["layers"][0]["version"], 1);
  EXPECT_EQ(info["layers"][0]["pictureBytes"], 108);
  // What pack prints to standard output must not reveal the password.
  EXPECT_EQ(r.Out.find("тайна"), std::string::npos);

  // Packing into an already packed viewer replaces its map.
  const fs::path repacked = dir / "repacked";
  r = Run("pack '" + WriteManifest({{"title", "Второй"}}, "second.json").string() + "' -o '" + repacked.string() +
          "' --viewer '" + packed.string() + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto at = FindAppendedResource(repacked.string(), kViewerDataResourceName);
  ASSERT_TRUE(at);
  // The new map starts where the bare viewer ends. Had the old map been kept, the offset would be
  // larger by at least its length.
  EXPECT_EQ(at->Offset, fs::file_size(viewer));
  EXPECT_EQ(Info(repacked)["title"], "Второй");
}

// The format has no place for the maker's addresses: a packed viewer carries
// them after the map, and packing a new map replaces them with it.
TEST_F(OrvixTool, PackedViewerCarriesTheMakersAddresses) {
  const fs::path viewer = dir / "viewer";
  fs::copy_file("/bin/true", viewer);
  const fs::path packed = dir / "packed", repacked = dir / "repacked";
  const json maker = {{"title", "T"}, {"website", "https://maps.example.ru/"}, {"email", "maps@example.ru"}};
  ASSERT_EQ(Run("pack '" + WriteManifest(maker).string() + "' -o '" + packed.string() + "' --viewer '" + viewer.string() + "'").Status, 0);
  json info = Info(packed);
  EXPECT_EQ(info["website"], "https://maps.example.ru/");
  EXPECT_EQ(info["email"], "maps@example.ru");
  EXPECT_EQ(info["title"], "T");

  // The packed file serves as the viewer here, and the new manifest names no maker, so addresses
  // found afterwards could only be leftovers.
  ASSERT_EQ(Run("pack '" + WriteManifest({{"title", "U"}}, "plain.json").string() + "' -o '" + repacked.string() +
                "' --viewer '" + packed.string() + "'").Status, 0);
  info = Info(repacked);
  EXPECT_FALSE(info.contains("website"));
  EXPECT_FALSE(FindAppendedResource(repacked.string(), "ORVIX_MAP_MAKER"));
}

// The format has no place for the coordinate system either: a viewer carries
// it after the map, a bare map stream does not, and a damaged record is
// reported by info while the map stays readable.
TEST_F(OrvixTool, PackedViewerCarriesTheMapsCoordinateSystem) {
  const fs::path viewer = dir / "viewer";
  fs::copy_file("/bin/true", viewer);
  // One projected and one geographic system, because the pipeline and the kind of WKT differ
  // between them.
  const struct {
    const char* Crs;
    int Epsg;
    const char* Pipeline;
  } cases[] = {{"EPSG:3034", 3034, "+proj=lcc"}, {"EPSG:4326", 4326, "+proj=noop"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Crs);
    const fs::path packed = dir / "packed", bare = dir / "bare";
    // Both rounds write to the same names, so the first round's files are removed and cannot pass
    // for the second's.
    fs::remove(packed), fs::remove(bare);
    const std::string manifest = WriteManifest({{"title", "T"}, {"crs", c.Crs}}).string();
    ASSERT_EQ(Run("pack '" + manifest + "' -o '" + packed.string() + "' --viewer '" + viewer.string() + "'").Status, 0);
    const json crs = Info(packed)["crs"];
    EXPECT_EQ(crs["epsg"], c.Epsg);
    EXPECT_NE(crs["pipeline"].get<std::string>().find(c.Pipeline), std::string::npos);
    EXPECT_TRUE(crs["wkt"].get<std::string>().starts_with(c.Epsg == 4326 ? "GEOGCRS[" : "PROJCRS["));
    // GRS 80 and WGS 84 have the same semi-major axis, so one value fits both cases.
    EXPECT_EQ(crs["ellipsoid"]["semiMajorAxis"], 6378137);
    ASSERT_EQ(Run("pack '" + manifest + "' -o '" + bare.string() + "' --map-only").Status, 0);
    EXPECT_FALSE(Info(bare).contains("crs"));
    EXPECT_FALSE(FindAppendedResource(bare.string(), "ORVIX_MAP_CRS"));
  }

  // A later record of the same name is the one read.
  const fs::path packed = dir / "packed";
  // The file still holds the good EPSG:4326 record of the last round. The refused record hides it,
  // and info gives a reason in crsDamaged instead of a crs.
  AppendResource(packed, "ORVIX_MAP_CRS", "pipeline=+init=epsg:3034\nellipsoid=6378137 298.257222101\n");
  const json info = Info(packed);
  EXPECT_EQ(info["title"], "T");
  EXPECT_FALSE(info.contains("crs"));
  EXPECT_FALSE(info["crsDamaged"].get<std::string>().empty());
}

TEST_F(OrvixTool, BadManifestsAreReportedAndWriteNothing) {
  fs::copy(kSource / "tests/tools/data/shapes.geojson", dir / "shapes.geojson");
  std::ofstream(dir / "fake.emf") << "not a picture at all, but long enough to have a header of eighty-eight bytes......";
  // The three GeoJSON files fail at different depths: broken.geojson is cut off and is not JSON,
  // typeless.geojson is JSON with a number for its type, and bad.geojson is a proper collection up
  // to a coordinate that is a string.
  std::ofstream(dir / "bad.geojson")
      << R"({"type": "FeatureCollection", "features": [{"type": "Feature", "geometry": {"type": "Point", "coordinates": ["x", 1]}}]})";
  std::ofstream(dir / "typeless.geojson") << R"({"type": 5})";
  std::ofstream(dir / "broken.geojson") << R"({"type": "FeatureCollection", )";
  struct Case {
    json manifest;
    // Text that must occur in the error output. For layers it includes the index, as in
    // layers[0].extent, so the user learns which entry is wrong.
    std::string mentions;
  };
  // Some cases are wrong only in combination: minScale 10 fails because maxScale is 1, and a
  // denominator fails when the map has no units of length.
  const Case cases[] = {
      {{{"titel", "x"}}, "titel"},
      {{{"backgroundColor", "red"}}, "backgroundColor"},
      {{{"displayUnits", "parsec"}}, "displayUnits"},
      {{{"version", 3}}, "version"},
      {{{"version", 1}, {"password", "x"}}, "password"},
      {{{"minScale", 10}, {"maxScale", 1}}, "minScale"},
      {{{"layers", {{{"transparency", 300}}}}}, "layers[0].transparency"},
      {{{"layers", {{{"version", 1}, {"transparency", 5}}}}}, "layers[0].transparency"},
      {{{"layers", {{{"picture", "fake.emf"}}}}}, "EMF"},
      {{{"layers", {{{"picture", "missing.emf"}}}}}, "missing.emf"},
      {{{"layers", {{{"objects", {{"geojson", "missing.geojson"}}}}}}}, "missing.geojson"},
      {{{"layers", {{{"extent", {{"left", 0}}}}}}}, "layers[0].extent"},
      {{{"layers", {{{"objects", {{"geojson", "bad.geojson"}}}}}}}, "bad.geojson"},
      {{{"layers", {{{"objects", {{"geojson", "typeless.geojson"}}}}}}}, "typeless.geojson"},
      {{{"layers", {{{"objects", {{"geojson", "broken.geojson"}}}}}}}, "broken.geojson"},
      {{{"website", "javascript:alert(1)"}}, "website"},
      {{{"website", "https://a b"}}, "website"},
      {{{"email", "a@b?subject=x"}}, "email"},
      {{{"email", "nobody"}}, "email"},
      {{{"coordinateUnits", "meter"}, {"scaleBands", "1:1000"}}, "scaleBands"},
      {{{"coordinateUnits", "meter"}, {"scaleBands", {100000, 0}}}, "scaleBands"},
      {{{"coordinateUnits", "meter"}, {"scaleBands", {-5}}}, "scaleBands"},
      {{{"coordinateUnits", "meter"}, {"scaleBands", json(std::vector<int>(65, 1000))}}, "scaleBands"},
      {{{"scaleBands", {100000}}}, "scaleBands"},  // 1:N needs units of length
      {{{"coordinateUnits", "meter"}, {"layers", {{{"maxScaleDenominator", -8000000}}}}}, "layers[0].maxScaleDenominator"},
      {{{"coordinateUnits", "meter"}, {"layers", {{{"minScaleDenominator", "1:1000"}}}}}, "layers[0].minScaleDenominator"},
      {{{"layers", {{{"maxScaleDenominator", 8000000}}}}}, "layers[0].maxScaleDenominator"},  // no units of length
      {{{"layers", {{{"objects", {{"geojson", "shapes.geojson"}}}, {"style", {{"unlabelledMarkers", 0}}}}}}}, "unlabelledMarkers"},
      {{{"layers", {{{"objects", {{"geojson", "shapes.geojson"}}}, {"style", {{"labelSize", "size"}}}}}}}, "labelSize"},
      {{{"layers", {{{"objects", {{"geojson", "shapes.geojson"}}}, {"style", {{"labelSize", "{nothing}"}}}}}}}, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest.dump());
    const fs::path out = dir / "out";
    const TRun r = Run("pack '" + WriteManifest(c.manifest).string() + "' -o '" + out.string() + "' --map-only");
    // Bad content ends with status 1, while the misused command lines after the loop end with 2.
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.mentions), std::string::npos) << r.Err;
    // The output name is shared by the cases, so a file left by one would also fail the following
    // ones. The .part name is checked too, so that no half-written file stays behind.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
  }
  EXPECT_EQ(Run("pack").Status, 2);
  EXPECT_EQ(Run("pack m.json").Status, 2);
  // A bare map and a viewer to pack into exclude each other, and the call before this one is
  // refused for naming no output.
  EXPECT_EQ(Run("pack m.json -o x --map-only --viewer v").Status, 2);
}

TEST_F(OrvixTool, InfoReportsLoadErrorsAsTheViewerWould) {
  const fs::path map = dir / "map";
  ASSERT_EQ(Run("pack '" + WriteManifest({{"title", "T"}}).string() + "' -o '" + map.string() + "' --map-only").Status, 0);
  const std::string bytes = ReadFile(map);
  // Half of a valid map starts as a proper stream and then runs out, which is a read error; plain
  // text fails at unpacking instead.
  std::ofstream(dir / "cut", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(dir / "text") << "plain text";
  struct Case {
    std::string file, message;
  };
  // The third name is deliberately not created, so opening it fails before there is anything to
  // unpack.
  const Case cases[] = {
      {"cut", "Ошибка чтения из потока"},
      {"text", "Ошибка распаковки данных"},
      {"missing", "Не удаётся открыть файл"},
  };
  for (const Case& c : cases) {
    const TRun r = Run("info '" + (dir / c.file).string() + "'");
    EXPECT_EQ(r.Status, 1) << c.file;
    // rfind with position 0 matches only at the start, so the error must begin with the message
    // but may add details after it.
    EXPECT_EQ(r.Err.rfind(c.message, 0), 0u) << r.Err;
    // On failure standard output stays empty, so a caller that parses it as JSON does not get half
    // an answer.
    EXPECT_TRUE(r.Out.empty());
  }
}

}  // namespace
}  // namespace orvix
