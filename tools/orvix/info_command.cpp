#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/cp1251.h"
#include "document/data_resource.h"
#include "document/file_stream.h"
#include "document/map_viewer_data.h"
#include "tools/orvix/commands.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

using nlohmann::ordered_json;

ordered_json ExtentJson(const TFlatRect& r) {
  return {{"left", r.Left}, {"top", r.Top}, {"right", r.Right}, {"bottom", r.Bottom}};
}

ordered_json LayerJson(const TMapViewerLayer& layer) {
  std::map<uint8_t, int> byKind;
  for (int i = 0; i < layer.ObjectCount(); ++i) ++byKind[layer.Objects(i)->Kind()];
  ordered_json kinds = ordered_json::object();
  for (const auto& [kind, count] : byKind) kinds[ShapeKindName(kind)] = count;
  return {{"name", Cp1251ToUtf8(layer.Name)},
          {"version", layer.Version},
          {"visible", layer.Visible != 0},
          {"transparency", layer.Transparency},
          {"imageIndex", layer.ImageIndex},
          {"extent", ExtentJson(layer.Extent)},
          {"pictureBytes", layer.Picture().size()},
          {"objectCount", layer.ObjectCount()},
          {"objectsByKind", kinds}};
}

// The password itself is never shown: only whether there is one.
ordered_json DocumentJson(const TMapViewerData& doc) {
  ordered_json layers = ordered_json::array();
  for (int i = 0; i < doc.LayerCount(); ++i) layers.push_back(LayerJson(doc.Layer(i)));
  return {{"title", Cp1251ToUtf8(doc.Title)},
          {"author", Cp1251ToUtf8(doc.Author)},
          {"version", doc.Version},
          {"minScale", doc.MinScale},
          {"maxScale", doc.MaxScale},
          {"coordinateUnits", UnitName(doc.CoordinateUnits)},
          {"displayUnits", UnitName(doc.DisplayUnits)},
          {"backgroundColor", ColorName(doc.BackgroundColor)},
          {"hasPassword", !doc.Password.empty()},
          {"layers", layers}};
}

// A packed viewer carries the map as a resource; anything else is taken to
// be a bare map stream.
std::unique_ptr<TStream> OpenMap(const std::string& file) {
  if (auto resource = OpenDataResource(file, ViewerDataResourceName)) return resource;
  return std::make_unique<TFileRegionStream>(file);
}

// Messages separate the system's reason with a carriage return; a terminal
// shows it on its own line.
std::string ForConsole(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  return message;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].starts_with("-")) {
    std::fprintf(stderr, "%s\n", pack_texts::kInfoUsage);
    return 2;
  }
  try {
    std::unique_ptr<TStream> map = OpenMap(args[0]);
    TMapViewerData document;
    document.LoadFromStream(*map);
    std::printf("%s\n", DocumentJson(document).dump(2).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", ForConsole(e.what()).c_str());
    return 1;
  }
}

}  // namespace orvix::tool
