#pragma once
// Object texts and labels made from a feature's fields: "{NAME_RU} — {POP_EST} чел.".
// "{{" and "}}" stand for literal braces.

#include <ogrsf_frmts.h>

#include <string>
#include <vector>

namespace orvix::tool {

class TTextTemplate {
public:
  // Throws EManifestError (where: the manifest location) for an unclosed brace.
  TTextTemplate(const std::string& text, const std::string& where);

  // Resolves the field names against the source's fields; an unknown name is
  // an EManifestError naming `layer` and the field.
  void Bind(const OGRFeatureDefn& fields, const std::string& layer);

  // The text for one feature (UTF-8). It is empty when every field it names
  // is empty or unset, so that literal decoration alone never makes a text.
  std::string Render(const OGRFeature& feature) const;

  bool Empty() const { return FPieces.empty(); }

private:
  struct TPiece {
    std::string Literal;  // text before the field
    std::string Field;    // empty: no field (the trailing literal)
    int Index = -1;
  };
  std::vector<TPiece> FPieces;
  std::string FWhere;
};

// A field's value as text: integral numbers without a fraction, other
// numbers with up to 15 significant digits, lists and dates as GDAL writes them.
std::string FieldText(const OGRFeature& feature, int index);

}  // namespace orvix::tool
