#include "tools/orvix/web_payload.h"

#include <cstring>
#include <span>

#include <nlohmann/json.hpp>

#include "base/cp1251.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "document/shape_measures.h"
#include "geometry/texts.h"
#include "geometry/units.h"

namespace orvix::tool {
namespace {

using nlohmann::json;

// The arrays after the JSON, in the order they are added.
class TBlobWriter {
public:
  // Appends the values and returns {offset, count} for the JSON.
  template <class T>
  json Add(std::span<const T> values) {
    while (FBytes.size() % 8) FBytes.push_back(0);
    const size_t offset = FBytes.size();
    FBytes.resize(offset + values.size_bytes());
    if (!values.empty()) std::memcpy(FBytes.data() + offset, values.data(), values.size_bytes());
    return json::array({offset, values.size()});
  }
  std::vector<uint8_t>& Bytes() { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
};

// Shapes as the page measures them: kind per object, the part sizes and
// the points of all objects end to end, with each object's first part and
// first point; a point shape is one point. Texts are UTF-8, end to end:
// the full forms, and for find the stream's simplified forms where they
// differ (a layer without such texts has none).
json LayerObjects(const TMapViewerData& document, int n, TBlobWriter& blob) {
  const TMapViewerLayer& layer = document.Layer(n);
  const size_t count = size_t(layer.ObjectCount());
  std::vector<uint8_t> kinds(count);
  std::vector<uint32_t> partStarts(count + 1), pointStarts(count + 1), textEnds(count), plainEnds(count);
  std::vector<int32_t> parts;
  std::vector<double> coordinates;
  std::string texts, plain;
  for (size_t i = 0; i < count; ++i) {
    const TShapeRecord* shape = layer.Objects(int(i));
    partStarts[i] = uint32_t(parts.size());
    pointStarts[i] = uint32_t(coordinates.size() / 2);
    kinds[i] = shape ? shape->Kind() : 0;
    if (const TPointShape* point = AsPointShape(shape)) {
      coordinates.insert(coordinates.end(), {point->X, point->Y});
    } else {
      for (const TFlatPoint& p : ShapePoints(shape)) coordinates.insert(coordinates.end(), {p.X, p.Y});
      for (int32_t size : ShapeParts(shape)) parts.push_back(size);
    }
    const std::string full = FullObjectText(document, n, int(i)), stream = Cp1251ToUtf8(layer.ObjectText(int(i)));
    texts += full;
    textEnds[i] = uint32_t(texts.size());
    if (stream != full) plain += stream;
    plainEnds[i] = uint32_t(plain.size());
  }
  if (plain.empty()) plainEnds.clear();
  partStarts[count] = uint32_t(parts.size());
  pointStarts[count] = uint32_t(coordinates.size() / 2);
  return {
      {"count", count},
      {"kinds", blob.Add(std::span<const uint8_t>(kinds))},
      {"partStarts", blob.Add(std::span<const uint32_t>(partStarts))},
      {"parts", blob.Add(std::span<const int32_t>(parts))},
      {"pointStarts", blob.Add(std::span<const uint32_t>(pointStarts))},
      {"coordinates", blob.Add(std::span<const double>(coordinates))},
      {"textEnds", blob.Add(std::span<const uint32_t>(textEnds))},
      {"texts", blob.Add(std::span<const char>(texts))},
      {"plainEnds", blob.Add(std::span<const uint32_t>(plainEnds))},
      {"plainTexts", blob.Add(std::span<const char>(plain))},
  };
}

// Unit factors and names as the viewer shows lengths and areas.
json Units() {
  json lengthNames = json::array(), areaNames = json::array();
  for (int i = 0; i < kMeasureUnitCount; ++i) {
    lengthNames.push_back(geometry_texts::kLengthUnitNames[i]);
    areaNames.push_back(geometry_texts::kAreaUnitNames[i]);
  }
  return {
      {"metersPerUnit", std::vector<double>(kMetersPerUnit, kMetersPerUnit + kMeasureUnitCount)},
      {"unitsPerMeter", std::vector<double>(kUnitsPerMeter, kUnitsPerMeter + kMeasureUnitCount)},
      {"lengthNames", lengthNames},
      {"areaNames", areaNames},
  };
}

// The pipeline to longitude and latitude and the ellipsoid, for measures on it.
json Crs(const std::optional<TMapCrs>& crs) {
  if (!crs) return nullptr;
  return {{"pipeline", crs->Pipeline},
          {"semiMajorAxis", crs->SemiMajorAxis},
          {"inverseFlattening", crs->InverseFlattening}};
}

}  // namespace

std::vector<uint8_t> BuildWebPayload(const TMapViewerData& document, const std::vector<TWebPicture>& pictures,
                                     const std::string& background, const std::vector<std::string>& symbols,
                                     const TWebMapResources& resources) {
  TBlobWriter blob;
  json layers = json::array();
  for (int i = 0; i < document.LayerCount(); ++i) {
    const TMapViewerLayer& layer = document.Layer(i);
    const TWebPicture& picture = pictures[size_t(i)];
    json entry = {
        {"name", FullLayerName(document, i)},
        {"owner", resources.Roles.OwnerOf(i)},
        {"visible", layer.Visible != 0},
        {"imageIndex", layer.ImageIndex},
        {"transparency", layer.Transparency},
        {"lowScale", layer.LowScale},
        {"highScale", layer.HighScale},
        {"extent", {layer.Extent.Left, layer.Extent.Top, layer.Extent.Right, layer.Extent.Bottom}},
        {"objects", LayerObjects(document, i, blob)},
    };
    if (!picture.Format.empty()) {
      json levels = json::array();
      for (const TWebTileLevel& level : picture.Levels) {
        json tiles = json::array();
        for (const TWebTileLevel::TTile& tile : level.Tiles)
          tiles.push_back({tile.Column, tile.Row, blob.Add(std::span<const uint8_t>(tile.Png))});
        levels.push_back({{"width", level.Width}, {"height", level.Height}, {"tiles", tiles}});
      }
      entry["picture"] = {{"format", picture.Format},
                          {"width", picture.Width},
                          {"height", picture.Height},
                          {"margins", picture.Margins},
                          {"bytes", blob.Add(std::span<const uint8_t>(picture.Bytes))},
                          {"tileSize", 512},
                          {"levels", levels}};
    }
    layers.push_back(std::move(entry));
  }
  const json head = {
      {"title", FullTitle(document)},
      {"background", background},
      {"minScale", document.MinScale},
      {"maxScale", document.MaxScale},
      {"coordinateUnits", document.CoordinateUnits},
      {"displayUnits", document.DisplayUnits},
      {"units", Units()},
      {"crs", Crs(resources.Crs)},
      {"symbols", symbols},
      {"layers", layers},
  };
  // Non-finite numbers would make the JSON unreadable; they become null.
  const std::string text = head.dump(-1, ' ', false, json::error_handler_t::replace);
  std::vector<uint8_t> out = {'O', 'X', 'W', '1'};
  const uint32_t length = uint32_t(text.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(length >> shift));
  out.insert(out.end(), text.begin(), text.end());
  // The arrays' offsets count from the first multiple of 8 after the JSON.
  while (out.size() % 8) out.push_back(' ');
  out.insert(out.end(), blob.Bytes().begin(), blob.Bytes().end());
  return out;
}

}  // namespace orvix::tool
