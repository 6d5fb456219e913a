#include "emf/player/font_mapping.h"

namespace orvix::emf {

namespace {

// Windows' substitutes for faces it does not have, as installed families:
// metric-compatible ones first, DejaVu for scripts they lack.
struct TSubstitute {
  const char* Face;
  const char* Family;
};
constexpr TSubstitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},  {"ms shell dlg 2", "Liberation Sans"},
    {"tahoma", "DejaVu Sans"},            {"verdana", "DejaVu Sans"},
    {"segoe ui", "Liberation Sans"},      {"calibri", "Liberation Sans"},
    {"system", "Liberation Sans"},        {"sans", "Liberation Sans"},
    {"sans-serif", "Liberation Sans"},    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},     {"serif", "Liberation Serif"},
    {"georgia", "DejaVu Serif"},          {"cambria", "Liberation Serif"},
    {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
    {"nimbus sans", "Liberation Sans"},   {"nimbus roman", "Liberation Serif"},
    {"nimbus mono", "Liberation Mono"},   {"nimbus mono ps", "Liberation Mono"},
    {"lucida console", "Liberation Mono"}, {"consolas", "Liberation Mono"},
    {"monospace", "Liberation Mono"},     {"fixedsys", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
};

// The installed family standing in for `key`, or null.
const char* Substitute(const QString& key) {
  for (const TSubstitute& s : kSubstitutes)
    if (key == QLatin1String(s.Face)) return s.Family;
  return nullptr;
}

}  // namespace

QStringList SubstituteFamilies(const QString& face, bool fixedPitch, bool serif) {
  const QString key = face.trimmed().toLower();
  QStringList families;
  // PostScript names carry the style after a hyphen: "Times-Roman", "Helvetica-BoldOblique".
  const char* family = Substitute(key);
  if (family == nullptr && key.contains(u'-')) family = Substitute(key.section(u'-', 0, 0));
  if (family != nullptr) families << QString::fromLatin1(family);
  if (families.isEmpty() && !key.isEmpty()) families << face.trimmed();
  families << QString::fromLatin1(fixedPitch ? "Liberation Mono" : serif ? "Liberation Serif" : "Liberation Sans");
  families << QString::fromLatin1(fixedPitch ? "DejaVu Sans Mono" : serif ? "DejaVu Serif" : "DejaVu Sans");
  return families;
}

}  // namespace orvix::emf
