#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/cp1251.h"
#include "base/errors.h"
#include "base/file_stream.h"
#include "document/data_resource.h"
#include "document/full_texts.h"
#include "document/layer_roles.h"
#include "document/map_crs_record.h"
#include "document/map_maker.h"
#include "document/map_overview.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/map_input.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/terminal_text.h"

namespace orvix::tool {
namespace {

using nlohmann::ordered_json;

ordered_json ExtentJson(const TFlatRect& r) {
  return {{"left", r.Left}, {"top", r.Top}, {"right", r.Right}, {"bottom", r.Bottom}};
}

// A layer's objects, counted by kind as they are read.
struct TObjectTally {
  std::map<uint8_t, int> ByKind;
  int Count = 0;
};

// The exact form of a text where the map carries one.
std::string FullOr(const TFullTexts& full, TTextKey key, std::string_view cp1251) {
  const auto text = full.Find(key);
  return text ? std::string(*text) : Cp1251ToUtf8(cp1251);
}

ordered_json LayerJson(const TMapViewerLayer& layer, const std::string& name, const TObjectTally& objects) {
  ordered_json kinds = ordered_json::object();
  for (const auto& [kind, count] : objects.ByKind) kinds[ShapeKindName(kind)] = count;
  return {{"name", name},
          {"version", layer.Version},
          {"visible", layer.Visible != 0},
          {"transparency", layer.Transparency},
          {"imageIndex", layer.ImageIndex},
          {"extent", ExtentJson(layer.Extent)},
          {"lowScale", layer.LowScale},
          {"highScale", layer.HighScale},
          {"pictureBytes", layer.Picture().size()},
          {"objectCount", objects.Count},
          {"objectsByKind", kinds}};
}

// The overview's levels, or a note that it is damaged (the viewer then waits
// for the map); nothing when there is none.
std::optional<std::pair<std::string, ordered_json>> OverviewJson(const std::string& file) {
  const std::optional<TResourceLocation> at = FindAppendedResource(file, kMapOverviewResourceName);
  if (!at) return std::nullopt;
  const std::optional<TMapOverview> overview = ReadMapOverview(OpenDataResource(file, kMapOverviewResourceName));
  if (!overview) return std::pair{std::string("overviewDamaged"), ordered_json(true)};
  ordered_json levels = ordered_json::array();
  for (const TOverviewLevel& level : overview->Levels) levels.push_back({{"width", level.Width}, {"height", level.Height}});
  return std::pair{std::string("overview"), ordered_json{{"bytes", at->Size}, {"levels", levels}}};
}

ordered_json CrsJson(const TMapCrs& crs) {
  ordered_json j = {{"name", crs.Name}};
  if (crs.Epsg > 0) j["epsg"] = crs.Epsg;
  j["wkt"] = crs.Wkt;
  j["pipeline"] = crs.Pipeline;
  j["ellipsoid"] = {{"semiMajorAxis", crs.SemiMajorAxis}, {"inverseFlattening", crs.InverseFlattening}};
  return j;
}

// The document as JSON, written while it is read: objects are only counted
// and each layer is printed as soon as it arrives and then dropped, so a map
// of millions of layers, of huge names or of huge shapes needs the memory of
// one layer without its geometry. The fields read after the layers follow
// them. The password itself is never shown: only whether there is one.
//
// The summary form prints no layer, only how many layers and objects there
// are: a map of millions of layers would otherwise print gigabytes.
class TInfoPrinter {
public:
  TInfoPrinter(const TMapViewerData& doc, bool summary) : FDoc(doc), FSummary(summary) {}

  void Object(const TShapeOutline& shape) {
    ++FObjects.ByKind[shape.Kind];
    ++FObjects.Count;
  }

  void Layer(const TMapViewerLayer& layer) {
    Begin();
    if (FSummary) {
      ++FLayerCount;
      FObjectCount += uint64_t(FObjects.Count);
      FObjects = {};
      return;
    }
    const std::string name = FullOr(FDoc.FullTexts, LayerNameKey(FLayerIndex++), layer.Name);
    std::string text = LayerJson(layer, name, FObjects).dump(2);
    FObjects = {};
    ++FLayerCount;
    std::string indented = FFirstLayer ? "\n    " : ",\n    ";
    indented.reserve(text.size() + indented.size());
    for (char c : text) {
      if (c == '\n') indented += "\n    ";
      else indented += c;
    }
    std::fputs(indented.c_str(), stdout);
    FFirstLayer = false;
  }

  void End(const std::optional<TMapMaker>& Maker, const TMapCrsResource& Crs,
           const std::optional<std::pair<std::string, ordered_json>>& Overview, const std::string& File) {
    Begin();
    if (FSummary) std::printf("\n  \"layerCount\": %llu,\n  \"objectCount\": %llu", FLayerCount, FObjectCount);
    else std::fputs(FFirstLayer ? "]" : "\n  ]", stdout);
    ordered_json tail = {{"minScale", FDoc.MinScale},
                               {"maxScale", FDoc.MaxScale},
                               {"coordinateUnits", UnitName(FDoc.CoordinateUnits)},
                               {"displayUnits", UnitName(FDoc.DisplayUnits)},
                               {"backgroundColor", ColorName(FDoc.BackgroundColor)},
                               {"hasPassword", !FDoc.Password.empty()}};
    if (Maker && !Maker->WebSite.empty()) tail["website"] = Maker->WebSite;
    if (Maker && !Maker->EMail.empty()) tail["email"] = Maker->EMail;
    if (FDoc.FullTextsState == TFullTextsState::Loaded) tail["fullTexts"] = {{"count", FDoc.FullTexts.Count()}};
    if (FDoc.FullTextsState == TFullTextsState::Damaged)
      tail["fullTexts"] = {{"damaged", true}, {"notice", pack_texts::kFullTextsDamaged}};
    if (Crs.Crs) tail["crs"] = CrsJson(*Crs.Crs);
    else if (Crs.Present) tail["crsDamaged"] = Crs.Problem;
    if (Overview) tail[Overview->first] = Overview->second;
    // Band layers name the list entry they belong to; a damaged record is said so.
    if (const std::optional<TLayerRoles> roles = ReadLayerRoles(File, int(FLayerCount))) {
      ordered_json owners = ordered_json::array();
      for (int i = 0; i < int(FLayerCount); ++i)
        if (roles->OwnerOf(i) >= 0)
          owners.push_back({{"layer", i}, {"owner", roles->OwnerOf(i)},
                            {"role", roles->Roles[size_t(i)] == TLayerRole::Labels ? "labels" : "detail"}});
      tail["layerRoles"] = owners;
    } else if (HasLayerRoles(File)) {
      tail["layerRoles"] = "damaged";
    }
    for (const auto& item : tail.items())
      std::printf(",\n  %s: %s", ordered_json(item.key()).dump().c_str(), item.value().dump().c_str());
    std::fputs("\n}\n", stdout);
  }

private:
  void Begin() {
    if (FBegun) return;
    FBegun = true;
    std::printf("{\n  \"title\": %s,\n  \"author\": %s,\n  \"version\": %d,%s",
                ordered_json(FullOr(FDoc.FullTexts, kTitleKey, FDoc.Title)).dump().c_str(),
                ordered_json(FullOr(FDoc.FullTexts, kAuthorKey, FDoc.Author)).dump().c_str(),
                int(FDoc.Version), FSummary ? "" : "\n  \"layers\": [");
  }

  const TMapViewerData& FDoc;
  TObjectTally FObjects;  // of the layer being read
  const bool FSummary;
  unsigned long long FLayerCount = 0, FObjectCount = 0;
  bool FBegun = false;
  bool FFirstLayer = true;
  int FLayerIndex = 0;
};

// The full texts must name texts the map has, and the map is printed as it
// is read: when there are full texts, a first pass counts the objects of
// every layer (a map that cannot be read is reported by the second).
void ReadFullTexts(const std::string& file, TMapViewerData& document) {
  std::unique_ptr<TStream> resource;
  try {
    resource = OpenDataResource(file, kFullTextsResourceName);
  } catch (const std::exception&) {
    document.FullTextsState = TFullTextsState::Damaged;
    return;
  }
  if (!resource) return;
  std::optional<std::string> bytes = ReadFullTextsBytes(*resource);
  std::vector<int> counts;
  int objects = 0;
  try {
    TMapViewerData pass;
    pass.ObjectSink = [&objects](const TShapeOutline&, std::string_view) { ++objects; };
    pass.LayerSink = [&](const TMapViewerLayer&) { counts.push_back(std::exchange(objects, 0)); };
    pass.LoadFromStream(*OpenMap(file));
  } catch (const std::exception&) {
  }
  std::optional<TFullTexts> texts = bytes ? TFullTexts::Parse(std::move(*bytes), counts) : std::nullopt;
  document.FullTextsState = texts ? TFullTextsState::Loaded : TFullTextsState::Damaged;
  if (texts) document.FullTexts = std::move(*texts);
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  std::vector<std::string> files = args;
  const bool summary = std::erase(files, "--summary") > 0;
  if (files.size() != 1 || files[0].starts_with("-")) {
    std::fprintf(stderr, "%s\n", pack_texts::kInfoUsage);
    return 2;
  }
  const std::string& file = files[0];
  try {
    std::unique_ptr<TStream> map = OpenMap(file);
    TMapViewerData document;
    ReadFullTexts(file, document);
    TInfoPrinter printer(document, summary);
    document.ObjectSink = [&printer](const TShapeOutline& shape, std::string_view) { printer.Object(shape); };
    document.LayerSink = [&printer](const TMapViewerLayer& layer) { printer.Layer(layer); };
    document.LoadFromStream(*map);
    printer.End(ReadMapMaker(file), ReadMapCrs(file), OverviewJson(file), file);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", ForTerminal(ForConsole(e.what())).c_str());
    return 1;
  }
}

}  // namespace orvix::tool
