#include "tools/orvix/manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include "document/cp1251.h"
#include "tools/orvix/geojson_reader.h"
#include "tools/orvix/input_file.h"
#include "tools/orvix/json_text.h"
#include "tools/orvix/map_password.h"
#include "tools/orvix/layer_picture.h"
#include "tools/orvix/map_names.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

using nlohmann::json;

// Pictures and icons are stored with a 32-bit signed byte count.
constexpr size_t kMaxStoredBytes = 0x7FFFFFFF;

// Where in the manifest a value sits, for messages ("layers[2].extent").
[[noreturn]] void Fail(const std::string& where, const std::string& detail) {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + detail);
}

void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!object.is_object()) Fail(where, pack_texts::kWrongType);
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) Fail(where, std::string(pack_texts::kUnknownKey) + " \"" + item.key() + "\"");
  }
}

const json* Find(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string Where(const std::string& at, const char* key) { return at.empty() ? key : at + "." + key; }

std::string String(const json& object, const std::string& at, const char* key, const std::string& fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_string()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<std::string>();
}

double Number(const json& object, const std::string& at, const char* key, double fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<double>();
}

int64_t Integer(const json& object, const std::string& at, const char* key, int64_t fallback, int64_t min, int64_t max) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(Where(at, key), pack_texts::kWrongType);
  const int64_t value = v->get<int64_t>();
  if (value < min || value > max) Fail(Where(at, key), pack_texts::kBadRange);
  return value;
}

bool Boolean(const json& object, const std::string& at, const char* key, bool fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(Where(at, key), pack_texts::kWrongType);
  return v->get<bool>();
}

int32_t Version(const json& object, const std::string& at) {
  const json* v = Find(object, "version");
  if (v && (!v->is_number_integer() || v->get<int64_t>() < 1 || v->get<int64_t>() > 2))
    Fail(Where(at, "version"), pack_texts::kBadVersion);
  return v ? int32_t(v->get<int64_t>()) : 2;
}

uint8_t Unit(const json& object, const char* key) {
  const json* v = Find(object, key);
  if (!v) return 0;
  std::optional<uint8_t> unit;
  if (v->is_string()) unit = UnitByName(v->get<std::string>());
  if (v->is_number_unsigned() && v->get<uint64_t>() <= 0x7F) unit = uint8_t(v->get<uint64_t>());
  if (!unit) Fail(key, pack_texts::kBadUnit);
  return *unit;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Picture(const std::filesystem::path& file, const std::string& where) {
  std::vector<uint8_t> bytes = Bytes(ReadInputFile(file, kMaxStoredBytes));
  // An EMF starts with its header record (type 1) carrying " EMF" at byte 40.
  if (bytes.size() < 88 || bytes[0] != 1 || bytes[1] || bytes[2] || bytes[3] || std::memcmp(&bytes[40], " EMF", 4) != 0)
    Fail(where, std::string(pack_texts::kNotEmf) + " " + file.string());
  return bytes;
}

std::vector<uint8_t> Icon(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes = Bytes(ReadInputFile(file, kMaxStoredBytes));
  if (bytes.size() < 6 || bytes[0] || bytes[1] || bytes[2] != 1 || bytes[3]) Fail("icon", std::string(pack_texts::kNotIcon) + " " + file.string());
  return bytes;
}

TFlatRect Extent(const json& v, const std::string& where) {
  CheckKeys(v, where, {"left", "top", "right", "bottom"});
  for (const char* key : {"left", "top", "right", "bottom"})
    if (!Find(v, key) || !v[key].is_number()) Fail(Where(where, key), pack_texts::kMissingKey);
  return {v["left"].get<double>(), v["top"].get<double>(), v["right"].get<double>(), v["bottom"].get<double>()};
}

std::optional<emf::TEmfColor> StyleColor(const json& object, const std::string& at, const char* key,
                                         std::optional<emf::TEmfColor> fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (v->is_string() && v->get<std::string>() == "none") return std::nullopt;
  const std::optional<uint32_t> c = v->is_string() ? ColorByName(v->get<std::string>()) : std::nullopt;
  // Pictures carry plain colours; system colour references are for the background only.
  if (!c || (*c >> 24) != 0) Fail(Where(at, key), pack_texts::kBadColor);
  return emf::TEmfColor{uint8_t(*c & 0xFF), uint8_t((*c >> 8) & 0xFF), uint8_t((*c >> 16) & 0xFF)};
}

double Size(const json& object, const std::string& at, const char* key, double fallback) {
  const double v = Number(object, at, key, fallback);
  if (!(v >= 0 && v <= 1000)) Fail(Where(at, key), pack_texts::kBadRange);
  return v;
}

TLayerStyle Style(const json& s, const std::string& at) {
  CheckKeys(s, at, {"stroke", "strokeWidth", "fill", "hatch", "marker", "markerSize", "labels", "labelColor",
                    "fontSize", "font", "bold"});
  TLayerStyle style;
  style.Stroke = StyleColor(s, at, "stroke", style.Stroke);
  style.StrokeWidth = Size(s, at, "strokeWidth", style.StrokeWidth);
  style.Fill = StyleColor(s, at, "fill", style.Fill);
  if (const json* h = Find(s, "hatch")) {
    static const char* const names[] = {"horizontal", "vertical", "forwardDiagonal", "backwardDiagonal", "cross",
                                        "diagonalCross"};
    for (uint32_t i = 0; i < 6; ++i)
      if (h->is_string() && h->get<std::string>() == names[i]) style.Hatch = emf::TEmfHatch(i);
    if (!style.Hatch) Fail(Where(at, "hatch"), pack_texts::kBadRange);
  }
  const std::string marker = String(s, at, "marker", "circle");
  if (marker != "circle" && marker != "square") Fail(Where(at, "marker"), pack_texts::kBadRange);
  style.Marker = marker == "square" ? emf::TEmfMarker::Square : emf::TEmfMarker::Circle;
  style.MarkerSize = Size(s, at, "markerSize", style.MarkerSize);
  style.Labels = Boolean(s, at, "labels", style.Labels);
  style.LabelColor = StyleColor(s, at, "labelColor", style.LabelColor).value_or(style.LabelColor);
  style.FontSize = Size(s, at, "fontSize", style.FontSize);
  style.Font = String(s, at, "font", style.Font);
  style.Bold = Boolean(s, at, "bold", style.Bold);
  return style;
}

void LoadLayer(const json& l, const std::string& at, const std::filesystem::path& base, TMapViewerLayer& layer,
               std::vector<std::string>& warnings) {
  CheckKeys(l, at, {"name", "version", "visible", "transparency", "imageIndex", "picture", "extent", "lowScale",
                    "highScale", "objects", "style"});
  layer.Version = Version(l, at);
  layer.Name = Utf8ToCp1251(String(l, at, "name", Cp1251ToUtf8(layer.Name)));
  layer.Visible = Boolean(l, at, "visible", true) ? 1 : 0;
  layer.Transparency = uint8_t(Integer(l, at, "transparency", 0, 0, 255));
  // A version 1 layer cannot store transparency; dropping it silently would
  // change the map.
  if (layer.Transparency != 0 && layer.Version < 2) Fail(Where(at, "transparency"), pack_texts::kBadVersion);
  layer.ImageIndex = int32_t(Integer(l, at, "imageIndex", 0, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
  layer.LowScale = Number(l, at, "lowScale", 0);
  layer.HighScale = Number(l, at, "highScale", 0);
  if (const json* p = Find(l, "picture")) {
    if (!p->is_string()) Fail(Where(at, "picture"), pack_texts::kWrongType);
    layer.SetPicture(Picture(base / p->get<std::string>(), Where(at, "picture")));
  }
  TFlatRect objectBounds = EmptyFlatRect;
  if (const json* o = Find(l, "objects")) {
    const std::string where = Where(at, "objects");
    CheckKeys(*o, where, {"geojson", "textProperty"});
    if (!Find(*o, "geojson")) Fail(Where(where, "geojson"), pack_texts::kMissingKey);
    const std::string file = String(*o, where, "geojson", "");
    const TGeoJsonResult r = AddGeoJsonObjects(layer, base / file, String(*o, where, "textProperty", "name"));
    objectBounds = r.Bounds;
    if (r.WithoutText > 0) warnings.push_back(where + ": " + std::to_string(r.WithoutText) + " " + pack_texts::kSkippedObjects);
  }
  // Without an explicit extent the picture covers what the objects cover.
  if (const json* e = Find(l, "extent"))
    layer.Extent = Extent(*e, Where(at, "extent"));
  else if (objectBounds.Left <= objectBounds.Right)
    layer.Extent = objectBounds;
  if (const json* s = Find(l, "style")) {
    const std::string where = Where(at, "style");
    const TLayerStyle style = Style(*s, where);
    if (layer.HasPicture()) Fail(where, pack_texts::kPictureAndStyle);
    TFlatRect& e = layer.Extent;
    if (!(e.Left <= e.Right) || !(e.Bottom <= e.Top)) Fail(where, pack_texts::kNoExtentToDraw);
    // A single point, or objects on one line, still get a picture around them.
    const double pad = std::max({e.Right - e.Left, e.Top - e.Bottom, 1.0}) / 2;
    if (e.Left == e.Right) e.Left -= pad, e.Right += pad;
    if (e.Bottom == e.Top) e.Bottom -= pad, e.Top += pad;
    const double w = e.Right - e.Left, h = e.Top - e.Bottom;  // far out the pad is lost to rounding
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) Fail(where, pack_texts::kNoExtentToDraw);
    layer.SetPicture(DrawLayerPicture(layer, style));
  }
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& file) {
  return ReadInputFile(file);
}

void LoadManifest(const std::filesystem::path& manifest, TMapViewerData& document, std::vector<std::string>& warnings) {
  std::string problem;
  const json m = ParseJsonText(ReadWholeFile(manifest), problem);
  if (m.is_discarded()) Fail(manifest.string(), problem);
  CheckKeys(m, manifest.string(), {"title", "author", "icon", "minScale", "maxScale", "coordinateUnits", "displayUnits",
                                   "backgroundColor", "password", "version", "layers"});
  const std::filesystem::path base = manifest.parent_path();
  document.Version = Version(m, "");
  document.Title = Utf8ToCp1251(String(m, "", "title", Cp1251ToUtf8(document.Title)));
  document.Author = Utf8ToCp1251(String(m, "", "author", Cp1251ToUtf8(document.Author)));
  if (const json* icon = Find(m, "icon")) {
    if (!icon->is_string()) Fail("icon", pack_texts::kWrongType);
    document.Icon = Icon(base / icon->get<std::string>());
  }
  document.MinScale = Number(m, "", "minScale", document.MinScale);
  document.MaxScale = Number(m, "", "maxScale", document.MaxScale);
  if (!(document.MinScale > 0) || !(document.MinScale <= document.MaxScale)) Fail("minScale, maxScale", pack_texts::kBadRange);
  document.CoordinateUnits = Unit(m, "coordinateUnits");
  document.DisplayUnits = Unit(m, "displayUnits");
  if (const json* c = Find(m, "backgroundColor")) {
    const std::optional<uint32_t> color = c->is_string() ? ColorByName(c->get<std::string>()) : std::nullopt;
    if (!color) Fail("backgroundColor", pack_texts::kBadColor);
    document.BackgroundColor = *color;
  }
  document.Password = MapPassword(String(m, "", "password", ""));
  if (!document.Password.empty() && document.Version < 2) Fail("password", pack_texts::kBadVersion);
  const json* layers = Find(m, "layers");
  if (layers && !layers->is_array()) Fail("layers", pack_texts::kWrongType);
  document.SetLayerCount(layers ? int(layers->size()) : 0);
  for (int i = 0; i < document.LayerCount(); ++i)
    LoadLayer((*layers)[size_t(i)], "layers[" + std::to_string(i) + "]", base, document.Layer(i), warnings);
}

}  // namespace orvix::tool
