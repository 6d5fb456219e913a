#pragma once
// Object texts and labels made from a feature's fields: "{NAME_RU} — {POP_EST} чел.".
// A bracketed part, "{name}[ — {pop} чел.]", is left out when a field of its
// own is empty, blank or NULL; parts nest, each deciding by its own fields.
// "{{", "}}", "[[" and "]]" stand for literal braces and brackets.
// "{POP:n}" writes a number with the digits grouped as the user's locale
// groups them ("140 041 247"; a no-break space where the locale has none).

#include <ogrsf_frmts.h>

#include <cstddef>
#include <string>
#include <vector>

namespace orvix::tool {

class TTextTemplate {
public:
  // Throws EManifestError (where: the manifest location) for an unclosed or
  // empty brace and for an unclosed or unopened bracket.
  TTextTemplate(const std::string& text, const std::string& where);

  // Resolves the field names against the source's fields; an unknown name is
  // an EManifestError naming `layer` and the field.
  void Bind(const OGRFeatureDefn& fields, const std::string& layer);

  // The text for one feature (UTF-8). It is empty when no field it shows
  // has a value, so that literal decoration alone never makes a text.
  std::string Render(const OGRFeature& feature) const;

  bool Empty() const { return FTokens.empty(); }

private:
  enum class TKind { Literal, Field, Open, Close };
  struct TToken {
    TKind Kind = TKind::Literal;
    std::string Text;  // the literal, or the field's name
    int Index = -1;    // of the field, once bound
    bool Grouped = false;  // ":n": a number with its digits grouped
  };
  struct TRendered {
    std::string Text;
    bool Complete = true;   // every field of the part itself has a value
    bool AnyValue = false;  // some field shown has a value
  };
  // Renders the part starting at token `at` up to its closing bracket (or the
  // end), leaving `at` past it.
  TRendered RenderPart(std::size_t& at, const OGRFeature& feature) const;
  [[noreturn]] void Fail(const char* message) const;

  std::vector<TToken> FTokens;
  std::string FWhere;
};

// A field's value as text: integral numbers without a fraction, other
// numbers with up to 15 significant digits, lists and dates as GDAL writes them.
std::string FieldText(const OGRFeature& feature, int index);

// A numeric field's value with its digits grouped in the user's notation;
// other fields as FieldText writes them.
std::string GroupedFieldText(const OGRFeature& feature, int index);

}  // namespace orvix::tool
