// `orvix pack` reading Shapefiles, GeoPackages and GeoJSON through GDAL, with
// the map's coordinate system, text templates, filters and scale limits.

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>

#include "base/cp1251.h"
#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

// Writes small vector datasets with GDAL, packs them with the orvix tool, and checks the map by
// loading it in the test or through the info command. WriteDatasets and WriteLayer turn kLayers
// into files, Layer builds the manifest entry that reads one of them back, and Shapes finds the
// packed layer to inspect. Writer and manifest both take the file's name from DatasetPath, so they
// agree on where a dataset lies. The curve test writes a GeoPackage of its own, and the last test
// damages or misnames sources to see how pack fails.
struct TFeatureRow {
  const char* Wkt;
  const char* NameRu;  // null: the field is left unset
  int Pop;             // negative: unset
};

// The order of the rows matters: they are written as listed, and the tests find the lake and the
// islands by index.
struct TLayerRows {
  const char* Name;
  OGRwkbGeometryType Type;
  std::vector<TFeatureRow> Rows;
};

// Around the origin of EPSG:3035 (10° E, 52° N), which lies at (4321000, 3210000).
const std::vector<TLayerRows> kLayers = {
    {"points", wkbPoint, {{"POINT (10 52)", "Центр", 3500000}}},
    {"lines", wkbMultiLineString, {{"MULTILINESTRING ((9 51,10 52),(10 52,11 52,11 53))", "Река", 0}}},
    {"areas",
     wkbMultiPolygon,
     {{"POLYGON ((9 51,11 51,11 53,9 53,9 51),(9.5 51.5,9.5 52.5,10.5 52.5,9.5 51.5))", "Озеро", 10},
      {"MULTIPOLYGON (((12 50,13 50,13 51,12 50)),((14 50,15 50,15 51,14 50)))", "Острова", 20},
      {"POLYGON ((8 50,8.5 50,8.5 50.5,8 50))", nullptr, -1},
      {"POLYGON ((7 50,7.5 50,7.5 50.5,7 50))", "Отсеянный", -5}}},
};

struct TFormat {
  const char* Driver;
  const char* Path;  // dataset; for GeoJSON one file per layer, "%s" the layer
};
// The tests pick formats by index, so the order is fixed. "shp" becomes a folder with files for
// each layer, such as shp/areas.shp, while map.gpkg holds all the layers in one file.
const TFormat kFormats[] = {{"ESRI Shapefile", "shp"}, {"GPKG", "map.gpkg"}, {"GeoJSON", "%s.geojson"}};

// For "areas", "%s.geojson" gives "areas.geojson"; "map.gpkg" has no "%s" and stays as it is.
std::string DatasetPath(const TFormat& f, const char* layer) {
  std::string p = f.Path;
  if (const size_t at = p.find("%s"); at != std::string::npos) p.replace(at, 2, layer);
  return p;
}

// A failed ASSERT returns from this function only: the test is marked as failed, but WriteDatasets
// goes on with the next layer.
void WriteLayer(GDALDataset& ds, const TLayerRows& l) {
  OGRSpatialReference wgs84;
  wgs84.importFromEPSG(4326);
  // Shapefiles say their encoding in a .cpg file; others are UTF-8 anyway.
  char** options = ds.GetDriver() == GetGDALDriverManager()->GetDriverByName("ESRI Shapefile")
                       ? CSLSetNameValue(nullptr, "ENCODING", "UTF-8")
                       : nullptr;
  OGRLayer* layer = ds.CreateLayer(l.Name, &wgs84, l.Type, options);
  // Freed before the ASSERT, which may return early. CSLDestroy accepts the null list of the other
  // formats.
  CSLDestroy(options);
  ASSERT_NE(layer, nullptr);
  OGRFieldDefn name("NAME_RU", OFTString), pop("POP", OFTInteger);
  layer->CreateField(&name);
  layer->CreateField(&pop);
  for (const TFeatureRow& row : l.Rows) {
    // A feature takes its fields from the layer's definition, so both fields must have been
    // created by now.
    OGRFeature f(layer->GetLayerDefn());
    if (row.NameRu) f.SetField("NAME_RU", row.NameRu);
    // -1 leaves POP null, but -5 is written although negative: the filter test needs a row with a
    // real negative value to reject.
    if (row.Pop >= 0 || row.Pop == -5) f.SetField("POP", row.Pop);
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt(row.Wkt, nullptr, &g);
    // The feature takes ownership of the geometry, so it is not freed here.
    f.SetGeometryDirectly(g);
    ASSERT_EQ(layer->CreateFeature(&f), OGRERR_NONE);
  }
}

// Writes the layers in one format under `dir`.
void WriteDatasets(const fs::path& dir, const TFormat& format) {
  GDALAllRegister();
  // The handler stays set for the whole process; failures of GDAL calls still show in their
  // results, which the ASSERTs check.
  CPLSetErrorHandler(CPLQuietErrorHandler);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(format.Driver);
  ASSERT_NE(driver, nullptr);
  // A dataset is sure to be complete on disk only once closed. This pointer closes the last one on
  // return, before the caller runs pack.
  std::unique_ptr<GDALDataset> shared;
  for (const TLayerRows& l : kLayers) {
    const fs::path path = dir / DatasetPath(format, l.Name);
    // GeoJSON gets a new dataset for each layer, and reset closes the one before. The other
    // formats create theirs at "points" and add "lines" and "areas" to it.
    if (!shared || std::string(format.Path).find("%s") != std::string::npos)
      shared.reset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_NE(shared, nullptr) << path;
    WriteLayer(*shared, l);
  }
}

// The k-th layer that has objects: the label and marker layers of the
// scale bands, which have none, come before and between them.
const TMapViewerLayer& Shapes(const TMapViewerData& doc, int k) {
  // k drops only at layers with objects, since && skips the rest. With object counts 0, 1, 0, 1
  // and k = 1, the second layer lowers k to 0 and the fourth is returned. The reference is valid
  // only while doc lives.
  for (int i = 0; i < doc.LayerCount(); ++i)
    if (doc.Layer(i).ObjectCount() > 0 && k-- == 0) return doc.Layer(i);
  throw std::out_of_range("no such layer");
}

// extra is merged last: it can add a key such as "where" or replace one set here.
json Layer(const TFormat& f, const char* name, const char* text, const json& extra = json::object()) {
  json objects = {{"source", DatasetPath(f, name)}, {"layer", name}, {"text", text}};
  objects.update(extra);
  return {{"name", name}, {"objects", objects}, {"style", {{"fill", "#C0C0C0"}}}};
}

TEST_F(OrvixTool, EachFormatPacksTheSameShapesInTheMapSystem) {
  for (const TFormat& format : kFormats) {
    SCOPED_TRACE(format.Driver);
    const fs::path data = dir / format.Driver;
    fs::create_directories(data);
    WriteDatasets(data, format);
    const char* text = "{NAME_RU} — {POP} чел.";
    const json manifest = {{"crs", "EPSG:3035"},
                           {"minScaleDenominator", 10000},
                           {"maxScaleDenominator", 5000000},
                           {"layers",
                            {Layer(format, "points", text), Layer(format, "lines", "{NAME_RU}"),
                             Layer(format, "areas", text, {{"where", "POP IS NULL OR POP >= 0"}})}}};
    const fs::path map = data / "map.bin";
    // The manifest goes into the format's own folder, beside the data. That folder's name may hold
    // a space ("ESRI Shapefile"), hence the quotes round the paths.
    const TRun pack = Run("pack '" + WriteManifest(manifest, std::string(format.Driver) + "/map.json").string() + "' -o '" +
                          map.string() + "' --map-only");
    // Names of the data are relative to the manifest's folder.
    ASSERT_EQ(pack.Status, 0) << pack.Err;

    const auto doc = Load(map);
    const TPointShape* point = AsPointShape(Shapes(*doc, 0).Objects(0));
    ASSERT_TRUE(point);
    // The tolerance is a millimetre, as the map's unit is the metre.
    EXPECT_NEAR(point->X, 4321000, 1e-3);
    EXPECT_NEAR(point->Y, 3210000, 1e-3);
    EXPECT_EQ(Cp1251ToUtf8(Shapes(*doc, 0).ObjectText(0)), "Центр — 3500000 чел.");

    const TPolyShape* river = AsPolyShape(Shapes(*doc, 1).Objects(0));
    ASSERT_TRUE(river && river->Kind() == skPolyLine);
    // The multi-line stays one object: parts of 2 and 3 points, with (10 52) counted in both.
    EXPECT_EQ(river->NumParts, 2);
    EXPECT_EQ(river->NumPoints, 5);

    // The unnamed area is drawn but not searchable; the negative one is filtered out.
    const TMapViewerLayer& areas = Shapes(*doc, 2);
    // Of four rows the filter drops the one with POP -5. The row without a name has a null POP and
    // passes, yet makes no object, so the lake is 0 and the islands are 1.
    ASSERT_EQ(areas.ObjectCount(), 2);
    const TPolyShape* lake = AsPolyShape(areas.Objects(0));
    ASSERT_TRUE(lake && lake->Kind() == skPolygon);
    ASSERT_EQ(lake->NumParts, 2);  // the hole
    // Parts holds vertex counts without the closing point: the outer ring's 5 WKT points become 4,
    // the hole's 4 become 3.
    EXPECT_EQ(lake->Parts[0], 4);
    EXPECT_EQ(lake->Parts[1], 3);
    // The two islands are parts of a single shape, just as an outer ring and its hole are.
    EXPECT_EQ(AsPolyShape(areas.Objects(1))->NumParts, 2);
    EXPECT_EQ(Cp1251ToUtf8(areas.ObjectText(1)), "Острова — 20 чел.");
    EXPECT_NE(pack.Err.find("layers[2].objects: 1 "), std::string::npos) << pack.Err;

    const json info = Info(map);
    EXPECT_EQ(info["coordinateUnits"], "meter");
    EXPECT_EQ(info["displayUnits"], "kilometer");
    // The limits change places: the smaller denominator, 10000, gives the greater scale, about
    // 0.378, and 5000000 gives the least, about 0.00076.
    EXPECT_DOUBLE_EQ(info["maxScale"].get<double>(), 96 / 0.0254 / 10000);
    EXPECT_DOUBLE_EQ(info["minScale"].get<double>(), 96 / 0.0254 / 5000000);
    json layers = json::array();
    for (const json& l : info["layers"])
      if (l["objectCount"] > 0) layers.push_back(l);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[2]["objectsByKind"], (json{{"Polygon", 2}}));
    // Layer list symbols follow the content: points, lines, areas.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layers[i]["imageIndex"], i + 1);
    EXPECT_GT(layers[2]["pictureBytes"].get<int>(), 0);
  }
}

TEST_F(OrvixTool, WithoutACrsTheFirstSourceSystemIsKeptInDegrees) {
  WriteDatasets(dir, kFormats[1]);
  const json manifest = {{"layers", {Layer(kFormats[1], "points", "{NAME_RU}")}}};
  const fs::path map = dir / "map.bin";
  ASSERT_EQ(Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only").Status, 0);
  const auto doc = Load(map);
  const TPointShape* point = AsPointShape(Shapes(*doc, 0).Objects(0));
  ASSERT_TRUE(point);
  // Compared exactly: with no change of system the coordinates must come through untouched.
  EXPECT_EQ(point->X, 10);
  EXPECT_EQ(point->Y, 52);
  EXPECT_EQ(Info(map)["coordinateUnits"], "degree");
}

TEST_F(OrvixTool, CurvesBecomeChords) {
  GDALAllRegister();
  std::unique_ptr<GDALDataset> ds(
      GetGDALDriverManager()->GetDriverByName("GPKG")->Create((dir / "c.gpkg").c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  OGRLayer* layer = ds->CreateLayer("arcs", nullptr, wkbCompoundCurve, nullptr);
  OGRFieldDefn name("name", OFTString);
  layer->CreateField(&name);
  OGRFeature f(layer->GetLayerDefn());
  f.SetField("name", "Дуга");
  OGRGeometry* g = nullptr;
  // The three points lie on the circle of radius 1 about (1, 0), so the arc is its upper half.
  OGRGeometryFactory::createFromWkt("COMPOUNDCURVE (CIRCULARSTRING (0 0,1 1,2 0))", nullptr, &g);
  f.SetGeometryDirectly(g);
  ASSERT_EQ(layer->CreateFeature(&f), OGRERR_NONE);
  // Closes the file so that pack finds it complete.
  ds.reset();

  // No "layer" is given: the file has just one, so there is nothing to choose between.
  const json manifest = {{"layers", {{{"objects", {{"source", "c.gpkg"}}}}}}};
  const fs::path map = dir / "map.bin";
  const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + map.string() + "' --map-only");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto doc = Load(map);
  const TPolyShape* arc = AsPolyShape(Shapes(*doc, 0).Objects(0));
  ASSERT_TRUE(arc && arc->Kind() == skPolyLine);
  // More than 10 points shows that the arc was divided, not merely joined through its three given
  // points; each vertex must lie on the circle.
  EXPECT_GT(arc->NumPoints, 10);
  for (int i = 0; i < arc->NumPoints; ++i)
    EXPECT_NEAR(std::hypot(arc->Points[i].X - 1, arc->Points[i].Y), 1, 1e-9);
}

TEST_F(OrvixTool, SourceErrorsNameTheLayerAndWriteNothing) {
  WriteDatasets(dir, kFormats[1]);
  fs::create_directories(dir / "cut");
  // Shapefiles, because here a layer is a file that can be cut alone. 120 bytes leave the 100-byte
  // header and a piece of the first record, hence the "#0" expected below.
  WriteDatasets(dir / "cut", kFormats[0]);
  // A Shapefile cut after its header: the first record cannot be read.
  fs::resize_file(dir / "cut/shp/areas.shp", 120);
  std::ofstream(dir / "garbage.gpkg") << "this is not a GeoPackage";
  std::ofstream(dir / "nocrs.geojson")
      << R"({"type": "FeatureCollection", "crs": null, "features": [{"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [1, 2]}}]})";
  struct Case {
    json objects;
    std::string crs, mentions;
  };
  // Among the less plain cases: "{NAME_RU" lacks its closing brace, a file of several layers with
  // none chosen must have them listed in the error, and "source" may not stand together with
  // "geojson".
  const Case cases[] = {
      {{{"source", "map.gpkg"}, {"layer", "areas"}, {"text", "{NAME_EN}"}}, "", "NAME_EN"},
      {{{"source", "map.gpkg"}, {"layer", "areas"}, {"text", "{NAME_RU"}}, "", "layers[0].objects.text"},
      {{{"source", "map.gpkg"}, {"layer", "rivers"}}, "", "rivers"},
      {{{"source", "map.gpkg"}}, "", "points, lines, areas"},
      {{{"source", "map.gpkg"}, {"layer", "areas"}, {"where", "NO_SUCH > 1"}}, "", "NO_SUCH"},
      {{{"source", "garbage.gpkg"}}, "", "garbage.gpkg"},
      {{{"source", "missing.shp"}}, "", "missing.shp"},
      {{{"source", "cut/shp"}, {"layer", "areas"}}, "", "#0"},
      {{{"source", "map.gpkg"}, {"layer", "areas"}}, "EPSG:999999", "EPSG:999999"},
      {{{"source", "map.gpkg"}, {"layer", "areas"}, {"geojson", "x.geojson"}}, "", "geojson"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects.dump());
    json manifest = {{"layers", {{{"name", "Слой"}, {"objects", c.objects}}}}};
    if (!c.crs.empty()) manifest["crs"] = c.crs;
    // All cases share this name, which works because each must leave it unused.
    const fs::path out = dir / "out";
    const TRun r = Run("pack '" + WriteManifest(manifest).string() + "' -o '" + out.string() + "'");
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.mentions), std::string::npos) << r.Err;
    // Besides the detail, the message must name the place in the manifest: "crs" where the case
    // sets one, otherwise the layer.
    EXPECT_NE(r.Err.find(c.crs.empty() ? "layers[0]" : "crs"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
}  // namespace orvix
