#include "tools/orvix/text_template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

// A text names a few fields; more than this is a damaged or hostile
// manifest, and would cost memory on every feature.
constexpr size_t kMaxFields = 1000;

}  // namespace

TTextTemplate::TTextTemplate(const std::string& text, const std::string& where) : FWhere(where) {
  TPiece piece;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      piece.Literal += c;
      ++i;
    } else if (c == '{') {
      const size_t end = text.find('}', i + 1);
      if (end == std::string::npos || end == i + 1)
        throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + pack_texts::kBadTemplate);
      piece.Field = text.substr(i + 1, end - i - 1);
      if (FPieces.size() == kMaxFields)
        throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + pack_texts::kTooManyFields);
      FPieces.push_back(std::move(piece));
      piece = {};
      i = end;
    } else {
      piece.Literal += c;
    }
  }
  if (!piece.Literal.empty()) FPieces.push_back(std::move(piece));
}

void TTextTemplate::Bind(const OGRFeatureDefn& fields, const std::string& layer) {
  for (TPiece& p : FPieces) {
    if (p.Field.empty()) continue;
    p.Index = fields.GetFieldIndex(p.Field.c_str());
    if (p.Index < 0)
      throw EManifestError(std::string(pack_texts::kManifestError) + ": " + FWhere + ": " + layer + ": " +
                           pack_texts::kUnknownField + " \"" + p.Field + "\"");
  }
}

std::string TTextTemplate::Render(const OGRFeature& feature) const {
  std::string text;
  bool anyValue = false;
  for (const TPiece& p : FPieces) {
    text += p.Literal;
    if (p.Index < 0) continue;
    const std::string value = FieldText(feature, p.Index);
    anyValue = anyValue || value.find_first_not_of(" \t\r\n") != std::string::npos;
    text += value;
  }
  const bool hasFields = std::any_of(FPieces.begin(), FPieces.end(), [](const TPiece& p) { return p.Index >= 0; });
  return hasFields && !anyValue ? std::string() : text;
}

std::string FieldText(const OGRFeature& feature, int index) {
  if (!feature.IsFieldSetAndNotNull(index)) return {};
  const OGRFieldDefn* field = feature.GetFieldDefnRef(index);
  char text[64];
  switch (field->GetType()) {
    case OFTInteger:
    case OFTInteger64:
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(feature.GetFieldAsInteger64(index)));
      return text;
    case OFTReal: {
      const double v = feature.GetFieldAsDouble(index);
      if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
      else
        std::snprintf(text, sizeof text, "%.15g", v);
      return text;
    }
    default:
      return feature.GetFieldAsString(index);
  }
}

}  // namespace orvix::tool
