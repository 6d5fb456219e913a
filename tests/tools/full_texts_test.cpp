// Names outside Windows-1251 packed, read back exactly by info and identify,
// simplified in the map stream, and the map still readable when the
// full-text record is damaged.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/cp1251.h"
#include "document/appended_resource.h"
#include "tests/tools/orvix_tool_fixture.h"

namespace orvix {
namespace {

struct TPlace {
  const char* Name;     // in the source, UTF-8
  const char* Stream;   // what the map stream holds, as UTF-8
  double X, Y;
};

const TPlace kPlaces[] = {
    {"Reykjavík", "Reykjavik", -21.9, 64.1},
    {"São Paulo", "Sao Paulo", -46.6, -23.5},
    {"København", "Kobenhavn", 12.6, 55.7},
    {"Łódź", "Lodz", 19.5, 51.8},
    {"Dalälven Straße", "Dalalven Strasse", 17.0, 60.6},
    {"Αθήνα", "Athena", 23.7, 37.9},
    {"Қарағанды", "Караганды", 73.1, 49.8},
    {"Рейкьявик", "Рейкьявик", -20.0, 60.0},
    {"Tromsø – «Nord»", "Tromso – «Nord»", 18.9, 69.6},
};

class FullTexts : public OrvixTool {
protected:
  void SetUp() override {
    OrvixTool::SetUp();
    json features = json::array();
    for (const TPlace& p : kPlaces)
      features.push_back({{"type", "Feature"},
                          {"properties", {{"name", p.Name}}},
                          {"geometry", {{"type", "Point"}, {"coordinates", {p.X, p.Y}}}}});
    std::ofstream(dir / "places.geojson") << json{{"type", "FeatureCollection"}, {"features", features}}.dump();
    manifest = WriteManifest({{"title", "Ísland og Ελλάδα"},
                              {"author", "Þórður"},
                              {"layers", {{{"name", "Города — Πόλεις"},
                                           {"objects", {{"geojson", "places.geojson"}}},
                                           {"style", {{"labels", true}}}}}}});
    viewer = dir / "viewer";
    fs::copy_file("/bin/true", viewer);
  }

  TRun Pack(const fs::path& out, const std::string& extra = "") {
    return Run("pack '" + manifest.string() + "' -o '" + out.string() + "' " + extra);
  }

  std::string Identify(const fs::path& map, double x, double y) {
    const TRun r = Run("identify '" + map.string() + "' --scale 100 " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
  }

  fs::path manifest, viewer;
};

TEST_F(FullTexts, ExactInInfoAndIdentifySimplifiedInTheStream) {
  const fs::path packed = dir / "packed", bare = dir / "bare.map";
  const TRun pack = Pack(packed, "--viewer '" + viewer.string() + "'");
  ASSERT_EQ(pack.Status, 0) << pack.Err;
  // Title, author, layer name and eight of the nine places need their full form.
  EXPECT_NE(pack.Err.find("11 текстов содержат знаки вне кодировки Windows-1251; они сохранены полностью"),
            std::string::npos) << pack.Err;
  EXPECT_NE(pack.Err.find("Ísland og Ελλάδα → Island og Ellada"), std::string::npos) << pack.Err;

  const json info = Info(packed);
  EXPECT_EQ(info["title"], "Ísland og Ελλάδα");
  EXPECT_EQ(info["author"], "Þórður");
  // The layer of the places lies under its scale bands' label layers.
  EXPECT_EQ(info["layers"].back()["name"], "Города — Πόλεις");
  EXPECT_EQ(info["layers"][0]["name"].get<std::string>().rfind("Города — Πόλεις — подписи", 0), 0u);
  // The eleven, and the names of the band layers.
  EXPECT_EQ(info["fullTexts"]["count"], 11 + int(info["layers"].size()) - 1);
  for (const TPlace& p : kPlaces) EXPECT_EQ(Identify(packed, p.X, p.Y), std::string(p.Name) + "\n");

  // The bare stream, read by any reader of the format, has the best
  // Windows-1251 forms and no "?".
  ASSERT_EQ(Pack(bare, "--map-only").Status, 0);
  const auto doc = Load(bare);
  EXPECT_EQ(Cp1251ToUtf8(doc->Title), "Island og Ellada");
  EXPECT_EQ(Cp1251ToUtf8(doc->Author), "THordur");
  const TMapViewerLayer& places = doc->Layer(doc->LayerCount() - 1);
  EXPECT_EQ(Cp1251ToUtf8(places.Name), "Города — Poleis");
  ASSERT_EQ(places.ObjectCount(), int(std::size(kPlaces)));
  for (int i = 0; i < places.ObjectCount(); ++i)
    EXPECT_EQ(Cp1251ToUtf8(places.ObjectText(i)), kPlaces[i].Stream);
  EXPECT_FALSE(Info(bare).contains("fullTexts"));
  EXPECT_EQ(Identify(bare, kPlaces[0].X, kPlaces[0].Y), "Reykjavik\n");
}

// A damaged record (a flipped byte, a cut, a record of another map) is
// ignored: the map reads with its simplified texts and info says so.
TEST_F(FullTexts, DamagedRecordLeavesTheSimplifiedMap) {
  const fs::path packed = dir / "packed";
  ASSERT_EQ(Pack(packed, "--viewer '" + viewer.string() + "'").Status, 0);
  const auto at = FindAppendedResource(packed.string(), "ORVIX_FULL_TEXTS");
  ASSERT_TRUE(at);
  std::string bytes;
  {
    std::ifstream in(packed, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct TDamage {
    const char* What;
    size_t Offset;  // within the record
    char Byte;
  } damages[] = {
      {"magic", 0, 'X'},
      {"record count", 8, '\x7f'},
      {"layer of a text", 12 + 16 * 3 + 3, '\x05'},  // a layer the map does not have
      {"text offset", 12 + 16 * 4 + 8, '\xff'},
      {"a text's UTF-8", size_t(at->Size - 1), '\xff'},
  };
  for (const TDamage& d : damages) {
    std::string damaged = bytes;
    damaged[size_t(at->Offset) + d.Offset] = d.Byte;
    const fs::path file = dir / "damaged";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    const json info = Info(file);
    EXPECT_EQ(info["title"], "Island og Ellada") << d.What;
    EXPECT_EQ(info["layers"].back()["objectCount"], int(std::size(kPlaces))) << d.What;
    EXPECT_EQ(info["fullTexts"]["damaged"], true) << d.What;
    EXPECT_NE(info["fullTexts"]["notice"].get<std::string>().find("упрощённой записи"), std::string::npos);
    const TRun r = Run("identify '" + file.string() + "' --scale 100 " + std::to_string(kPlaces[1].X) + " " +
                       std::to_string(kPlaces[1].Y));
    EXPECT_EQ(r.Out, "Sao Paulo\n") << d.What;
    EXPECT_NE(r.Err.find("orvix identify: ресурс ORVIX_FULL_TEXTS"), std::string::npos) << r.Err;
  }
}

// The printed page's title and the labels of the pictures are the exact
// texts, in the PDF's text layer as on paper.
TEST_F(FullTexts, PrintedPageCarriesTheExactTexts) {
  const fs::path packed = dir / "packed", pdf = dir / "page.pdf";
  ASSERT_EQ(Pack(packed, "--viewer '" + viewer.string() + "'").Status, 0);
  TRun r = Run("render '" + packed.string() + "' --print --window 1600x800 -o '" + pdf.string() + "'");
  ASSERT_EQ(r.Status, 0) << r.Err;
  r = RunCaught("pdftotext -enc UTF-8 '" + pdf.string() + "' -", dir);
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const char* text : {"Ísland og Ελλάδα", "Reykjavík", "São Paulo", "Αθήνα", "Қарағанды"})
    EXPECT_NE(r.Out.find(text), std::string::npos) << text << " in\n" << r.Out;
}

// The password is compared as bytes by the format: no simplified form of it.
TEST_F(FullTexts, PasswordOutsideTheCodePageIsRefused) {
  const TRun r = Run("pack '" + WriteManifest({{"password", "Þór"}}).string() + "' -o '" + (dir / "m").string() +
                     "' --map-only");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("«Þ"), std::string::npos) << r.Err;
}

}  // namespace
}  // namespace orvix
