/*
 * Turns a label template into text for each feature: {field} inserts a value, {field:n} a value
 * with grouped digits, and [ ] encloses a part that is dropped when a value in it is blank. The
 * constructor parses the template into a flat token list, Bind looks up the field indexes in a
 * layer's definition, and Render walks the tokens. Bind has to come before Render, because fields
 * without an index are skipped. Errors in the template or its field names are thrown as
 * EManifestError.
 */
#include "tools/orvix/text_template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <QLocale>
#include <QString>

#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

// A text names a few fields and optional parts; more than this is a
// damaged or hostile manifest, and would cost memory on every feature.
constexpr size_t kMaxParts = 1000;

}  // namespace

TTextTemplate::TTextTemplate(const std::string& text, const std::string& where) : FWhere(where) {
  int depth = 0;
  size_t parts = 0;
  // Neighbouring characters gather in one literal token, so plain text does not grow the list by a
  // token per character.
  const auto literal = [this](char c) {
    if (FTokens.empty() || FTokens.back().Kind != TKind::Literal) FTokens.push_back({TKind::Literal, {}});
    FTokens.back().Text += c;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A doubled bracket stands for itself and is tested before any other meaning. So "[[" is a
    // literal "[" and not two nested parts, and in "[{a}]]" the "]]" is a literal, which leaves
    // the part open and the template refused.
    if ((c == '{' || c == '}' || c == '[' || c == ']') && i + 1 < text.size() && text[i + 1] == c) {
      literal(c);
      ++i;
    } else if (c == '{') {
      // The name runs to the next "}", whatever stands between; an empty or unclosed one is
      // refused.
      const size_t end = text.find('}', i + 1);
      if (end == std::string::npos || end == i + 1) Fail(pack_texts::kBadTemplate);
      // Fields and optional parts share one count, which also bounds how deep RenderPart can
      // recurse.
      if (++parts > kMaxParts) Fail(pack_texts::kTooManyFields);
      TToken field{TKind::Field, text.substr(i + 1, end - i - 1)};
      // The size test keeps "{:n}" as a field named ":n" instead of leaving an empty name.
      if (field.Text.size() > 2 && field.Text.ends_with(":n")) {
        field.Text.resize(field.Text.size() - 2);
        field.Grouped = true;
      }
      FTokens.push_back(std::move(field));
      i = end;
    } else if (c == '[') {
      ++depth;
      if (++parts > kMaxParts) Fail(pack_texts::kTooManyFields);
      FTokens.push_back({TKind::Open, {}});
    } else if (c == ']') {
      // Catches a "]" with no "[" before it; the test after the loop catches a "[" that was never
      // closed.
      if (--depth < 0) Fail(pack_texts::kBadTemplateBracket);
      FTokens.push_back({TKind::Close, {}});
    } else {
      literal(c);
    }
  }
  if (depth != 0) Fail(pack_texts::kBadTemplateBracket);
}

void TTextTemplate::Fail(const char* message) const {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + FWhere + ": " + message);
}

void TTextTemplate::Bind(const OGRFeatureDefn& fields, const std::string& layer) {
  for (TToken& t : FTokens) {
    if (t.Kind != TKind::Field) continue;
    t.Index = fields.GetFieldIndex(t.Text.c_str());
    // A field whose own name ends in ":n" is that field, written as it is.
    if (t.Grouped && fields.GetFieldIndex((t.Text + ":n").c_str()) >= 0) {
      t.Index = fields.GetFieldIndex((t.Text + ":n").c_str());
      t.Text += ":n";
      t.Grouped = false;
    }
    if (t.Index < 0)
      throw EManifestError(std::string(pack_texts::kManifestError) + ": " + FWhere + ": " + layer + ": " +
                           pack_texts::kUnknownField + " \"" + t.Text + "\"");
  }
}

// Renders tokens up to the matching Close or the end of the list. `at` is shared with the nested
// calls, so after an inner part the outer one goes on behind its bracket. With "{name}[ ({alt})]"
// and a blank alt, the inner part comes back incomplete and only the name remains.
TTextTemplate::TRendered TTextTemplate::RenderPart(size_t& at, const OGRFeature& feature) const {
  TRendered part;
  while (at < FTokens.size()) {
    const TToken& t = FTokens[at++];
    if (t.Kind == TKind::Close) break;
    if (t.Kind == TKind::Literal) {
      part.Text += t.Text;
    } else if (t.Kind == TKind::Field) {
      if (t.Index < 0) continue;
      const std::string value = t.Grouped ? GroupedFieldText(feature, t.Index) : FieldText(feature, t.Index);
      const bool blank = value.find_first_not_of(" \t\r\n") == std::string::npos;
      // A blank value makes only its own part incomplete; a dropped inner part leaves the outer
      // one's state as it was.
      part.Complete = part.Complete && !blank;
      part.AnyValue = part.AnyValue || !blank;
      part.Text += value;
    } else {
      const TRendered inner = RenderPart(at, feature);
      if (!inner.Complete) continue;  // the optional part is left out, its values with it
      part.Text += inner.Text;
      part.AnyValue = part.AnyValue || inner.AnyValue;
    }
  }
  return part;
}

std::string TTextTemplate::Render(const OGRFeature& feature) const {
  size_t at = 0;
  TRendered all = RenderPart(at, feature);
  const bool hasFields =
      std::any_of(FTokens.begin(), FTokens.end(), [](const TToken& t) { return t.Kind == TKind::Field && t.Index >= 0; });
  // Literals alone do not make a label when the template has fields: "No. {n}" with a null n gives
  // an empty string. A template without fields keeps its text.
  return hasFields && !all.AnyValue ? std::string() : std::move(all.Text);
}

std::string GroupedFieldText(const OGRFeature& feature, int index) {
  if (!feature.IsFieldSetAndNotNull(index)) return {};
  const OGRFieldType type = feature.GetFieldDefnRef(index)->GetType();
  if (type != OFTInteger && type != OFTInteger64 && type != OFTReal) return FieldText(feature, index);
  QLocale locale;
  // Qt's C locale leaves out group separators by default; resetting the options turns them on.
  locale.setNumberOptions(QLocale::DefaultNumberOptions);
  const bool plain = locale.language() == QLocale::C;
  QString text;
  if (type == OFTReal) {
    const double v = feature.GetFieldAsDouble(index);
    // Infinities and NaN have no digits to group, so they take the plain form.
    if (!std::isfinite(v)) return FieldText(feature, index);
    text = locale.toString(v, 'f', QLocale::FloatingPointShortest);
  } else {
    text = locale.toString(qlonglong(feature.GetFieldAsInteger64(index)));
  }
  // The C locale has no notation of its own: digits are grouped by no-break spaces.
  if (plain) text.replace(locale.groupSeparator(), QString(QChar(0x00A0)));
  return text.toStdString();
}

std::string FieldText(const OGRFeature& feature, int index) {
  // An unset or null field gives an empty text, which RenderPart treats as blank.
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
      // Whole values are written without a fraction or exponent: 12.0 gives "12". The bound keeps
      // the cast within range, and larger values take the general format, so 2e15 gives "2e+15".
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
