/*
 * Loads a GeoJSON file whole and adds its geometries to a layer as shape records.
 * AddGeoJsonObjects goes through the features in order; for each, AddFeature takes the text, lets
 * Shapes build records on the layer's heap and passes them to AddObject. TReader carries the state
 * they share: the counts, the overall bounds and the feature index for messages. Malformed input
 * raises EManifestError on the spot, and objects from earlier features are not taken out of the
 * layer again.
 */
#include "tools/orvix/geojson_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "document/cp1251.h"
#include "document/shape_record.h"
#include "tools/orvix/json_text.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

using nlohmann::json;
using Ring = std::vector<TFlatPoint>;

// The "type" member of a GeoJSON object, empty when there is no such string.
std::string TypeOf(const json& object) {
  if (!object.is_object()) return {};
  const auto it = object.find("type");
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& detail) {
  throw EManifestError(std::string(pack_texts::kGeoJsonError) + " " + file.string() + ": " + detail);
}

// Holds references to the arguments of AddGeoJsonObjects, so it must not outlive that call.
struct TReader {
  TMapViewerLayer& Layer;
  const std::filesystem::path& File;
  const std::string& TextProperty;
  TGeoJsonResult Result;
  size_t Feature = 0;

  // The number counts from zero: a fault in the third feature is reported as #2.
  [[noreturn]] void Bad() const { Fail(File, std::string(pack_texts::kBadGeometry) + " #" + std::to_string(Feature)); }

  TFlatPoint Position(const json& p) {
    // Further numbers, such as a height, are ignored: [30, 60, 150] gives X 30 and Y 60.
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) Bad();
    const TFlatPoint point{p[0].get<double>(), p[1].get<double>()};
    // Grows with each position read, even when its shape is later dropped or not accepted by the
    // layer.
    TFlatRect& b = Result.Bounds;
    b.Left = std::min(b.Left, point.X), b.Right = std::max(b.Right, point.X);
    b.Bottom = std::min(b.Bottom, point.Y), b.Top = std::max(b.Top, point.Y);
    return point;
  }

  // With closedRing, the points (0,0), (4,0), (4,3), (0,0) become three. Lines keep a repeated end
  // point, since without it a closed line would lose its last segment.
  Ring Positions(const json& list, bool closedRing) {
    if (!list.is_array()) Bad();
    Ring ring;
    ring.reserve(list.size());
    for (const json& p : list) ring.push_back(Position(p));
    // The format closes polygon parts implicitly: no repeated first point.
    if (closedRing && ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
  }

  static TFlatRect BoundsOf(const std::vector<Ring>& parts) {
    TFlatRect b = EmptyFlatRect;
    for (const Ring& r : parts)
      for (const TFlatPoint& p : r) {
        b.Left = std::min(b.Left, p.X), b.Right = std::max(b.Right, p.X);
        b.Bottom = std::min(b.Bottom, p.Y), b.Top = std::max(b.Top, p.Y);
      }
    return b;
  }

  // Points of all parts lie one after another, and Parts holds lengths, not start positions. Rings
  // of 4 and 3 points give Parts 4, 3, with the second ring starting at Points + 4. Null means
  // there was nothing to store or too much.
  TShapeRecord* Poly(uint8_t kind, std::vector<Ring> parts) {
    std::erase_if(parts, [](const Ring& r) { return r.empty(); });
    size_t total = 0;
    for (const Ring& r : parts) total += r.size();
    // The upper limit, 134217727, keeps both counts within int32_t for the casts below.
    if (total == 0 || total > 0x7FFFFFF || parts.size() > 0x7FFFFFF) return nullptr;
    TPolyShape* shape = kind == skPolygon ? NewPolygonShape(&Layer.Heap(), int32_t(total), int32_t(parts.size()))
                                          : NewPolyLineShape(&Layer.Heap(), int32_t(total), int32_t(parts.size()));
    size_t at = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      shape->Parts[i] = int32_t(parts[i].size());
      std::copy(parts[i].begin(), parts[i].end(), shape->Points + at);
      at += parts[i].size();
    }
    shape->Bounds = BoundsOf(parts);
    return shape;
  }

  TShapeRecord* MultiPoint(const Ring& points) {
    if (points.empty() || points.size() > 0x7FFFFFF) return nullptr;
    TMultiPointShape* shape = NewMultiPointShape(&Layer.Heap(), int32_t(points.size()));
    std::copy(points.begin(), points.end(), shape->Points);
    shape->Bounds = BoundsOf({points});
    return shape;
  }

  // Shapes of one geometry (a collection gives one per member).
  void Shapes(const json& g, std::vector<TShapeRecord*>& out) {
    // GeoJSON allows a feature without a location; it adds no shape and changes neither count.
    if (g.is_null()) return;
    const std::string type = TypeOf(g);
    if (type.empty()) Bad();
    if (type == "GeometryCollection") {
      if (!g.contains("geometries") || !g["geometries"].is_array()) Bad();
      // Nested collections end up in the same flat list, and each resulting shape becomes an
      // object of its own with the feature's text.
      for (const json& member : g["geometries"]) Shapes(member, out);
      return;
    }
    if (!g.contains("coordinates")) Bad();
    const json& c = g["coordinates"];
    TShapeRecord* shape = nullptr;
    if (type == "Point") {
      const TFlatPoint p = Position(c);
      TPointShape* point = NewPointShape(&Layer.Heap());
      point->X = p.X, point->Y = p.Y;
      shape = point;
    } else if (type == "MultiPoint") {
      shape = MultiPoint(Positions(c, false));
    } else if (type == "LineString") {
      shape = Poly(skPolyLine, {Positions(c, false)});
    } else if (type == "MultiLineString" || type == "Polygon") {
      if (!c.is_array()) Bad();
      std::vector<Ring> parts;
      // Both types nest their coordinates equally deep, but only polygon rings lose the repeated
      // closing point.
      for (const json& line : c) parts.push_back(Positions(line, type == "Polygon"));
      shape = Poly(type == "Polygon" ? skPolygon : skPolyLine, parts);
    } else if (type == "MultiPolygon") {
      if (!c.is_array()) Bad();
      std::vector<Ring> parts;
      // Rings of all the polygons go into a single record, and which polygon a ring came from is
      // not kept. Two polygons, one of them with a hole, give one shape of three parts.
      for (const json& polygon : c) {
        if (!polygon.is_array()) Bad();
        for (const json& ring : polygon) parts.push_back(Positions(ring, true));
      }
      shape = Poly(skPolygon, parts);
    } else {
      Bad();
    }
    // Null stands for an empty or oversized geometry, which is skipped without an error.
    if (shape) out.push_back(shape);
  }

  std::string Text(const json& feature) const {
    if (!feature.contains("properties") || !feature["properties"].is_object()) return {};
    const json& props = feature["properties"];
    if (!props.contains(TextProperty)) return {};
    const json& v = props[TextProperty];
    if (v.is_string()) return Utf8ToCp1251(v.get<std::string>());
    if (v.is_null()) return {};
    // Other values appear as their JSON text, so 12 becomes "12" and true becomes "true". Strings
    // are handled above because dump would put quotes around them.
    return Utf8ToCp1251(v.dump());
  }

  void AddFeature(const json& feature) {
    if (TypeOf(feature) != "Feature") Bad();
    const std::string text = Text(feature);
    std::vector<TShapeRecord*> shapes;
    // A missing geometry member is treated like an explicit null.
    Shapes(feature.contains("geometry") ? feature["geometry"] : json(), shapes);
    for (TShapeRecord* shape : shapes) {
      // Comparing the object count before and after shows whether the layer took the shape. Both
      // totals count shapes, not features: a collection of two members that are both turned away
      // adds 2 to WithoutText.
      const int before = Layer.ObjectCount();
      Layer.AddObject(shape, text);
      if (Layer.ObjectCount() > before) ++Result.Added;
      else ++Result.WithoutText;
    }
  }
};

}  // namespace

TGeoJsonResult AddGeoJsonObjects(TMapViewerLayer& layer, const std::filesystem::path& file,
                                 const std::string& textProperty) {
  std::string problem;
  const json root = ParseJsonText(ReadWholeFile(file), problem);
  // A parse failure arrives as a discarded value, with the reason in `problem`, and not as an
  // exception from the parser.
  if (root.is_discarded()) Fail(file, problem);
  TReader reader{layer, file, textProperty, {}};
  if (TypeOf(root) == "FeatureCollection") {
    if (!root.contains("features") || !root["features"].is_array()) reader.Bad();
    for (const json& feature : root["features"]) {
      reader.AddFeature(feature);
      // Advanced only after the feature is done, so that Bad names the one being read.
      ++reader.Feature;
    }
  } else {
    // Any other root also lands here, and AddFeature rejects it unless its type is "Feature".
    reader.AddFeature(root);
  }
  return reader.Result;
}

}  // namespace orvix::tool
