#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/cp1251.h"
#include "document/layer_roles.h"
#include "document/map_maker.h"
#include "document/data_resource.h"
#include "document/errors.h"
#include "document/file_stream.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/map_input.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/pack_texts.h"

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

ordered_json LayerJson(const TMapViewerLayer& layer, const TObjectTally& objects) {
  ordered_json kinds = ordered_json::object();
  for (const auto& [kind, count] : objects.ByKind) kinds[ShapeKindName(kind)] = count;
  return {{"name", Cp1251ToUtf8(layer.Name)},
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

// The document as JSON, written while it is read: objects are only counted
// and each layer is printed as soon as it arrives and then dropped, so a map
// of millions of layers, of huge names or of huge shapes needs the memory of
// one layer without its geometry. The fields read after the layers follow
// them. The password itself is never shown: only whether there is one.
class TInfoPrinter {
public:
  explicit TInfoPrinter(const TMapViewerData& doc) : FDoc(doc) {}

  void Object(const TShapeOutline& shape) {
    ++FObjects.ByKind[shape.Kind];
    ++FObjects.Count;
  }

  void Layer(const TMapViewerLayer& layer) {
    Begin();
    std::string text = LayerJson(layer, FObjects).dump(2);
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

  void End(const std::optional<TMapMaker>& Maker, const std::string& File) {
    Begin();
    std::fputs(FFirstLayer ? "]" : "\n  ]", stdout);
    ordered_json tail = {{"minScale", FDoc.MinScale},
                               {"maxScale", FDoc.MaxScale},
                               {"coordinateUnits", UnitName(FDoc.CoordinateUnits)},
                               {"displayUnits", UnitName(FDoc.DisplayUnits)},
                               {"backgroundColor", ColorName(FDoc.BackgroundColor)},
                               {"hasPassword", !FDoc.Password.empty()}};
    if (Maker && !Maker->WebSite.empty()) tail["website"] = Maker->WebSite;
    if (Maker && !Maker->EMail.empty()) tail["email"] = Maker->EMail;
    // Band layers name the list entry they belong to; a damaged record is said so.
    if (const std::optional<TLayerRoles> roles = ReadLayerRoles(File, FLayerCount)) {
      ordered_json owners = ordered_json::array();
      for (int i = 0; i < FLayerCount; ++i)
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
    std::printf("{\n  \"title\": %s,\n  \"author\": %s,\n  \"version\": %d,\n  \"layers\": [",
                ordered_json(Cp1251ToUtf8(FDoc.Title)).dump().c_str(), ordered_json(Cp1251ToUtf8(FDoc.Author)).dump().c_str(),
                int(FDoc.Version));
  }

  const TMapViewerData& FDoc;
  TObjectTally FObjects;  // of the layer being read
  bool FBegun = false;
  bool FFirstLayer = true;
  int FLayerCount = 0;
};

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].starts_with("-")) {
    std::fprintf(stderr, "%s\n", pack_texts::kInfoUsage);
    return 2;
  }
  try {
    std::unique_ptr<TStream> map = OpenMap(args[0]);
    TMapViewerData document;
    TInfoPrinter printer(document);
    document.ObjectSink = [&printer](const TShapeOutline& shape, std::string_view) { printer.Object(shape); };
    document.LayerSink = [&printer](const TMapViewerLayer& layer) { printer.Layer(layer); };
    document.LoadFromStream(*map);
    printer.End(ReadMapMaker(args[0]), args[0]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", ForConsole(e.what()).c_str());
    return 1;
  }
}

}  // namespace orvix::tool
