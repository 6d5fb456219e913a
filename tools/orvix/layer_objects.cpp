/*
 * Turns the features of one GDAL source into shapes of a map layer and, beside them, the list that
 * drawing and label placement work from. Settings are resolved first: the source is opened and
 * given its target system, and field names become indexes, so a misspelt field fails before a
 * feature is read. One loop then takes each feature through geometry, text, class and label. A
 * feature may yield several shapes, and each becomes its own object, drawn entry and label request
 * with the same text. The drawn list points at shapes that the layer also uses, so the layer must
 * outlive the returned content.
 */
#include "tools/orvix/layer_objects.h"

#include <cmath>
#include <limits>

#include "base/cp1251.h"
#include "document/shape_measures.h"
#include "tools/orvix/feature_source.h"
#include "tools/orvix/manifest_values.h"
#include "tools/orvix/ogr_shapes.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/progress_bar.h"
#include "tools/orvix/text_forms.h"
#include "tools/orvix/text_template.h"
#include "transliteration/simplified_text.h"

namespace orvix::tool {
namespace {

using namespace manifest;

// A field name as a template that shows just that field.
std::string FieldTemplate(const std::string& field) {
  // Braces inside the name are doubled, so the field a}b gives {a}}b}.
  std::string t = "{";
  for (char c : field) t += (c == '{' || c == '}') ? std::string(2, c) : std::string(1, c);
  return t + "}";
}

// The text keys are allowed here though not read: TextTemplate takes them from the same object
// later, when the source's fields are known.
TSourceRequest SourceRequest(const json& o, const std::string& where, const std::filesystem::path& base) {
  CheckKeys(o, where, {"source", "geojson", "layer", "where", "sourceCrs", "text", "textProperty"});
  const bool source = Find(o, "source"), geojson = Find(o, "geojson");
  // The two flags are equal when both keys are given or neither is, and each case has its own
  // message.
  if (source == geojson) Fail(where, source ? pack_texts::kBothSources : pack_texts::kMissingKey + std::string(" \"source\""));
  TSourceRequest request;
  request.Path = base / String(o, where, source ? "source" : "geojson", "");
  request.Layer = String(o, where, "layer", "");
  request.Where = String(o, where, "where", "");
  request.SourceCrs = String(o, where, "sourceCrs", "");
  return request;
}

// Without a text or a text property the objects are named by a field "name"
// when the source has one.
std::string TextTemplate(const json& o, const std::string& where, const OGRFeatureDefn& fields) {
  // An explicit "text" wins over "textProperty", and both win over the field "name". With none of
  // them the template is empty.
  if (Find(o, "text")) return String(o, where, "text", "");
  if (Find(o, "textProperty")) return FieldTemplate(String(o, where, "textProperty", ""));
  return fields.GetFieldIndex("name") >= 0 ? FieldTemplate("name") : std::string();
}

// Picks the style index for a feature. It keeps a pointer to the look, which must outlive it;
// without a look or a class field FField stays -1 and everything gets style 0.
class TClassifier {
public:
  TClassifier(const TLayerLook* look, const OGRFeatureDefn& fields, const std::string& where) : FLook(look) {
    if (!look || look->ClassField.empty()) return;
    FField = fields.GetFieldIndex(look->ClassField.c_str());
    if (FField < 0) Fail(where, std::string(pack_texts::kUnknownField) + " \"" + look->ClassField + "\"");
  }
  uint32_t Classify(const OGRFeature& f) const {
    if (FField < 0 || !f.IsFieldSetAndNotNull(FField)) return 0;
    const std::string text = FieldText(f, FField);
    const double number = f.GetFieldAsDouble(FField);
    // The first matching class wins, so the order in the manifest matters where ranges overlap.
    // The result is one above the class index because Styles[0] belongs to objects of no class.
    for (size_t i = 0; i < FLook->Classes.size(); ++i) {
      const TStyleClass& c = FLook->Classes[i];
      // A missing bound is open, and the upper one is excluded: with classes 0 to 10 and 10 to 20,
      // the value 10 falls in the second and gets style 2.
      const bool match = c.Value ? *c.Value == text
                                 : (!c.Min || number >= *c.Min) && (!c.Max || number < *c.Max);
      if (match) return uint32_t(i + 1);
    }
    return 0;
  }

private:
  const TLayerLook* FLook;
  int FField = -1;
};

void Grow(TFlatRect& b, const TFlatRect& r) {
  b.Left = std::min(b.Left, r.Left), b.Right = std::max(b.Right, r.Right);
  b.Bottom = std::min(b.Bottom, r.Bottom), b.Top = std::max(b.Top, r.Top);
}

// Without a priority field big objects are labelled first.
double DefaultPriority(const TShapeRecord* shape) {
  // Width plus height rather than area, so that a level line still counts by its length: bounds of
  // 30 by 10 give 40, and 30 by 0 give 30.
  const TFlatRect b = ShapeBounds(shape);
  return (b.Right - b.Left) + (b.Top - b.Bottom);
}

}  // namespace

// The index of a field a label value comes from; -1 for none asked.
int LabelField(const TFeatureSource& source, const std::string& field, const std::string& named) {
  if (field.empty()) return -1;
  const int index = source.Fields().GetFieldIndex(field.c_str());
  if (index < 0) Fail(named, std::string(pack_texts::kUnknownField) + " \"" + field + "\"");
  return index;
}

TLayerContent ReadLayerObjects(const json& objects, const std::string& where, const std::filesystem::path& base,
                               const TLayerLook* look, std::optional<OGRSpatialReference>& mapCrs,
                               TMapViewerLayer& layer) {
  const std::string named = layer.Name.empty() ? where : where + " \"" + Cp1251ToUtf8(layer.Name) + "\"";
  TFeatureSource source(SourceRequest(objects, where, base), named);
  // Taking over the source's system must come before the check below: once the map has a system, a
  // source without one can't be transformed and is refused.
  if (!mapCrs && source.Crs()) mapCrs = *source.Crs();
  if (mapCrs && !source.Crs()) Fail(named, pack_texts::kNoCrs);
  source.SetTarget(mapCrs ? &*mapCrs : nullptr);

  TTextTemplate text(TextTemplate(objects, where, source.Fields()), Where(where, "text"));
  text.Bind(source.Fields(), named);
  std::optional<TTextTemplate> label;
  // The label has a template of its own only when labels are on and the style names one; otherwise
  // the loop uses the object's text.
  if (look && look->Labels && !look->LabelTemplate.empty()) {
    label.emplace(look->LabelTemplate, where + ".style.label");
    label->Bind(source.Fields(), named);
  }
  int priorityField = -1;
  if (look && !look->LabelPriority.empty()) {
    priorityField = source.Fields().GetFieldIndex(look->LabelPriority.c_str());
    if (priorityField < 0) Fail(named, std::string(pack_texts::kUnknownField) + " \"" + look->LabelPriority + "\"");
  }
  const int sizeField = look ? LabelField(source, look->LabelSize, named) : -1;
  const int angleField = look ? LabelField(source, look->LabelAngle, named) : -1;
  const TClassifier classifier(look, source.Fields(), named);

  TLayerContent content;
  // The count can be negative when the source can't tell it, hence the test here and the clamp to
  // 0 for the progress bar.
  if (source.FeatureCount() > 0) content.Features.reserve(size_t(source.FeatureCount()));
  TProgressBar progress(Cp1251ToUtf8(layer.Name) + ": " + pack_texts::kProgressFeatures,
                        uint64_t(std::max<int64_t>(source.FeatureCount(), 0)));
  std::vector<TShapeRecord*> shapes;
  while (const OGRFeatureUniquePtr feature = source.Next()) {
    progress.Step();
    shapes.clear();
    if (const OGRGeometry* g = feature->GetGeometryRef(); g && !AddShapes(*g, layer.Heap(), shapes))
      Fail(named, std::string(pack_texts::kBadGeometry) + " #" + std::to_string(feature->GetFID()));
    // Features without geometry leave no trace: no object, no label, no count.
    if (shapes.empty()) continue;
    // Labels are drawn from the exact text; the stream keeps its best Windows-1251 form.
    const std::string rendered = text.Render(*feature);
    // A view into `rendered`, which has to stay alive and unchanged while `exact` is used.
    const std::string_view exact = TrimmedText(rendered);
    const std::string objectText = SimplifiedCp1251(exact);
    // Converting back and comparing shows whether the Windows-1251 form lost anything; only then
    // is the exact text kept as well.
    const bool simplified = Cp1251ToUtf8(objectText) != exact;
    const uint32_t style = classifier.Classify(*feature);
    std::string labelText;
    if (look && look->Labels) labelText = label ? label->Render(*feature) : rendered;
    for (TShapeRecord* shape : shapes) {
      // AddObject may leave a shape out, which shows as an unchanged count. If it was added, the
      // count before is its index, the key used in FullTexts.
      const int before = layer.ObjectCount();
      layer.AddObject(shape, objectText);
      if (layer.ObjectCount() == before) ++content.WithoutText;
      else if (simplified) content.FullTexts.emplace_back(before, exact);
      Grow(content.Bounds, ShapeBounds(shape));
      // Blank labels make no request, which keeps TLabelRequest::Text from being empty.
      if (labelText.find_first_not_of(" \t\r\n") != std::string::npos) {
        const double priority = priorityField >= 0 ? feature->GetFieldAsDouble(priorityField) : DefaultPriority(shape);
        const double size = sizeField >= 0 ? feature->GetFieldAsDouble(sizeField) : 0;
        const double angle = angleField >= 0 ? feature->GetFieldAsDouble(angleField) : 0;
        // Features.size() is the index this shape is about to get, so the request must be pushed
        // before the feature itself.
        content.Labels.push_back({content.Features.size(), priority, labelText, size, angle});
      }
      content.Features.push_back({shape, style});
    }
  }
  return content;
}

}  // namespace orvix::tool
