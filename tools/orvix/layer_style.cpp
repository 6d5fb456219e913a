/*
 * Parses a manifest "style" object into a TLayerLook: the layer's base style, its label settings
 * and its classes. The base style is read first, because each class starts as a copy of it and
 * overrides only the keys it names. Classes and Styles grow together, which keeps the style of
 * class i at index i + 1, as the classifier expects. Unknown keys, wrong types and contradictory
 * classes fail with the path of the offending place.
 */
#include "tools/orvix/layer_style.h"

#include <cmath>
#include <cstdio>

#include "tools/orvix/manifest_values.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/text_template.h"

namespace orvix::tool {
namespace {

using namespace manifest;

// The keys a class may override, read over a copy of the layer's style.
void ReadLook(const json& s, const std::string& at, TLayerStyle& style) {
  // Each read passes the current value as its default, so a missing key changes nothing. This lets
  // one function serve both the layer's style and a class's copy.
  style.Stroke = StyleColor(s, at, "stroke", style.Stroke);
  style.StrokeWidth = Size(s, at, "strokeWidth", style.StrokeWidth);
  // Choice gives a position in the list that is cast to the enum, so the words must stay in the
  // enum's order: "map" is 1, TStrokeUnits::Map.
  style.StrokeUnits = TStrokeUnits(Choice(s, at, "strokeWidthUnits", {"screen", "map"}, int(style.StrokeUnits)));
  style.Dash = emf::TEmfPenStyle(Choice(s, at, "dash", {"solid", "dash", "dot", "dashDot", "dashDotDot"}, int(style.Dash)));
  style.Fill = StyleColor(s, at, "fill", style.Fill);
  // There may be no current hatch to pass as a default, so the key is read only when present; a
  // class without it keeps the layer's hatch.
  if (Find(s, "hatch"))
    style.Hatch = emf::TEmfHatch(Choice(s, at, "hatch", {"horizontal", "vertical", "forwardDiagonal", "backwardDiagonal",
                                                         "cross", "diagonalCross"}, 0));
  style.Marker = emf::TEmfMarker(Choice(s, at, "marker", {"circle", "square"}, int(style.Marker)));
  style.MarkerSize = Size(s, at, "markerSize", style.MarkerSize);
  // The label colour is not optional, so where StyleColor yields none the earlier colour stays.
  style.LabelColor = StyleColor(s, at, "labelColor", style.LabelColor).value_or(style.LabelColor);
  style.FontSize = Size(s, at, "fontSize", style.FontSize);
  style.Font = String(s, at, "font", style.Font);
  style.Bold = Boolean(s, at, "bold", style.Bold);
  style.Halo = StyleColor(s, at, "halo", style.Halo);
  style.HaloWidth = Size(s, at, "haloWidth", style.HaloWidth);
}

// Class values compare as the field's text: 7 and "7" are the same class.
std::string ValueText(const json& v, const std::string& where) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_number()) {
    const double d = v.get<double>();
    char text[64];
    // Whole numbers are written without a fraction, so 7.0 gives "7" and 0.5 gives "0.5". The
    // bound keeps the cast within range.
    if (d == std::floor(d) && std::abs(d) < 1e15) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(d));
    else std::snprintf(text, sizeof text, "%.15g", d);
    return text;
  }
  Fail(where, pack_texts::kWrongType);
}

// "{field}", as in a template: a value of each object's own; empty when not given.
std::string FieldOf(const json& s, const std::string& at, const char* key) {
  const std::string field = String(s, at, key, "");
  if (field.empty()) return field;
  // The first brace after the opening one must be the last character: "{a}b}" is refused because
  // one is found at 2, not 4. The size test refuses "{}".
  if (field.size() < 3 || field.front() != '{' || field.back() != '}' || field.find_first_of("{}", 1) != field.size() - 1)
    Fail(Where(at, key), pack_texts::kBadLabelField);
  return field.substr(1, field.size() - 2);
}

TStyleClass ReadClass(const json& c, const std::string& at) {
  TStyleClass rule;
  if (const json* v = Find(c, "value")) rule.Value = ValueText(*v, Where(at, "value"));
  if (Find(c, "min")) rule.Min = Number(c, at, "min", 0);
  if (Find(c, "max")) rule.Max = Number(c, at, "max", 0);
  // A class needs either a value or a range, so both together and neither fail alike. The bounds
  // are tested for presence, not value: a "min" of 0 counts.
  if (rule.Value.has_value() == (rule.Min || rule.Max)) Fail(at, pack_texts::kBadClass);
  return rule;
}

}  // namespace

TLayerLook ParseLayerLook(const json& s, const std::string& at) {
  CheckKeys(s, at, {"stroke", "strokeWidth", "strokeWidthUnits", "dash", "fill", "hatch", "opacity", "marker",
                    "markerSize", "labels", "label", "labelPriority", "labelSize", "labelAngle", "labelRank", "labelColor", "fontSize", "font", "bold", "halo",
                    "haloWidth", "unlabelledMarkers", "classField", "classes"});
  TLayerLook look;
  ReadLook(s, at, look.Styles[0]);
  if (Find(s, "opacity")) {
    look.Opacity = Number(s, at, "opacity", 1);
    // Written as a negation so that a NaN would fail too.
    if (!(*look.Opacity >= 0 && *look.Opacity <= 1)) Fail(Where(at, "opacity"), pack_texts::kBadRange);
  }
  look.LabelTemplate = String(s, at, "label", "");
  // Its syntax is checked here, where the message can name its key.
  if (!look.LabelTemplate.empty()) TTextTemplate(look.LabelTemplate, Where(at, "label"));
  // Giving a "label" turns labels on unless "labels" is false; "labels": true without one shows
  // the object's text.
  look.Labels = Boolean(s, at, "labels", !look.LabelTemplate.empty());
  look.LabelPriority = String(s, at, "labelPriority", "");
  look.LabelSize = FieldOf(s, at, "labelSize");
  look.LabelAngle = FieldOf(s, at, "labelAngle");
  look.LabelRank = int(Integer(s, at, "labelRank", 0, -1000, 1000));
  look.UnlabelledMarkers = Boolean(s, at, "unlabelledMarkers", true);
  look.ClassField = String(s, at, "classField", "");
  if (const json* classes = Find(s, "classes")) {
    const std::string where = Where(at, "classes");
    if (!classes->is_array()) Fail(where, pack_texts::kWrongType);
    if (look.ClassField.empty()) Fail(where, pack_texts::kNoClassField);
    for (size_t i = 0; i < classes->size(); ++i) {
      const json& c = (*classes)[i];
      const std::string here = where + "[" + std::to_string(i) + "]";
      CheckKeys(c, here, {"value", "min", "max", "stroke", "strokeWidth", "strokeWidthUnits", "dash", "fill", "hatch",
                          "marker", "markerSize", "labelColor", "fontSize", "font", "bold", "halo", "haloWidth"});
      look.Classes.push_back(ReadClass(c, here));
      // A copy, not a reference, since the class must not alter the base style and push_back may
      // move the vector's elements.
      TLayerStyle style = look.Styles[0];
      ReadLook(c, here, style);
      look.Styles.push_back(style);
    }
  }
  return look;
}

}  // namespace orvix::tool
