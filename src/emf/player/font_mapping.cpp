#include "emf/player/font_mapping.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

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

constexpr double kMaxFontPixels = 4000;
constexpr double kMaxStretchedPixels = 1000;

// The installed family standing in for `key`, or null.
const char* Substitute(const QString& key) {
  for (const TSubstitute& s : kSubstitutes)
    if (key == QLatin1String(s.Face)) return s.Family;
  return nullptr;
}

// The writing system of the font database that a script's letters need;
// Any for scripts every font is taken to have or that the table leaves out.
QFontDatabase::WritingSystem WritingSystem(QChar::Script script) {
  using W = QFontDatabase;
  switch (script) {
    case QChar::Script_Greek: return W::Greek;
    case QChar::Script_Cyrillic: return W::Cyrillic;
    case QChar::Script_Armenian: return W::Armenian;
    case QChar::Script_Hebrew: return W::Hebrew;
    case QChar::Script_Arabic: return W::Arabic;
    case QChar::Script_Syriac: return W::Syriac;
    case QChar::Script_Thaana: return W::Thaana;
    case QChar::Script_Devanagari: return W::Devanagari;
    case QChar::Script_Bengali: return W::Bengali;
    case QChar::Script_Gurmukhi: return W::Gurmukhi;
    case QChar::Script_Gujarati: return W::Gujarati;
    case QChar::Script_Oriya: return W::Oriya;
    case QChar::Script_Tamil: return W::Tamil;
    case QChar::Script_Telugu: return W::Telugu;
    case QChar::Script_Kannada: return W::Kannada;
    case QChar::Script_Malayalam: return W::Malayalam;
    case QChar::Script_Sinhala: return W::Sinhala;
    case QChar::Script_Thai: return W::Thai;
    case QChar::Script_Lao: return W::Lao;
    case QChar::Script_Tibetan: return W::Tibetan;
    case QChar::Script_Myanmar: return W::Myanmar;
    case QChar::Script_Georgian: return W::Georgian;
    case QChar::Script_Khmer: return W::Khmer;
    case QChar::Script_Han: return W::SimplifiedChinese;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return W::Japanese;
    case QChar::Script_Hangul: return W::Korean;
    case QChar::Script_Ogham: return W::Ogham;
    case QChar::Script_Runic: return W::Runic;
    case QChar::Script_Nko: return W::Nko;
    default: return W::Any;
  }
}

// Whether some installed font has the writing system; asked once per process.
bool Installed(QFontDatabase::WritingSystem system) {
  static const std::array<bool, QFontDatabase::WritingSystemsCount> installed = [] {
    std::array<bool, QFontDatabase::WritingSystemsCount> result{};
    for (int i = 0; i < QFontDatabase::WritingSystemsCount; ++i)
      result[std::size_t(i)] = i == QFontDatabase::Any || !QFontDatabase::families(QFontDatabase::WritingSystem(i)).isEmpty();
    return result;
  }();
  return installed[std::size_t(system)];
}

// The em of `font` in pixels for a logical height: negative, the character
// (em) height; positive, the cell height, ascent plus descent.
double EmPixels(QFont font, std::int32_t logicalHeight, double scaleY) {
  double height = std::abs(double(logicalHeight)) * scaleY;
  if (logicalHeight == 0) height = 16 * scaleY;
  if (logicalHeight >= 0) {
    font.setPixelSize(1000);
    QFontMetricsF m(font);
    const double cell = m.ascent() + m.descent();
    if (cell > 0) height = height * 1000 / cell;
  }
  return std::isfinite(height) ? std::clamp(height, 1.0, kMaxFontPixels) : 16.0;
}

// The logical font's families, weight and slant, not yet sized.
QFont UnsizedFont(const TEmfFont& f) {
  const QString face = QString::fromUtf16(f.FaceName.data(), qsizetype(f.FaceName.size()));
  const bool fixed = (f.PitchAndFamily & 0x3) == 1 || (f.PitchAndFamily & 0xF0) == 0x30;
  const bool serif = (f.PitchAndFamily & 0xF0) == 0x10;
  QFont font;
  font.setFamilies(SubstituteFamilies(face, fixed, serif));
  font.setWeight(QFont::Weight(std::clamp(f.Weight == 0 ? 400 : f.Weight, 1, 1000)));
  font.setItalic(f.Italic);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// Stretches `font` so that its average character is `logicalWidth` wide.
// FreeType cannot rasterise glyphs stretched to a couple of thousand pixels
// wide, and Qt then crashes copying the glyph it did not get: the stretched
// em stays within kMaxStretchedPixels unless the font is not stretched at all.
void Stretch(QFont& font, std::int32_t logicalWidth, double scaleX) {
  QFontMetricsF m(font);
  const double wanted = std::abs(double(logicalWidth)) * scaleX;
  const double natural = m.averageCharWidth();
  const double stretch = wanted / natural * 100;
  const double most = std::clamp(100 * kMaxStretchedPixels / font.pixelSize(), 100.0, 4000.0);
  if (natural > 0 && std::isfinite(stretch)) font.setStretch(int(std::lround(std::clamp(stretch, 1.0, most))));
}

}  // namespace

bool ScriptsInstalled(const QString& text) {
  // Asked for every string drawn: walks the code points without copying them.
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t code = text[i].unicode();
    if (code < 0x80) continue;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!Installed(WritingSystem(QChar::script(code)))) return false;
  }
  return true;
}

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

TMappedFont MappedFont(const TEmfFont& f, double scaleX, double scaleY) {
  TMappedFont mapped{UnsizedFont(f), 0};
  mapped.Em = EmPixels(mapped.Font, f.Height, scaleY);
  mapped.Font.setPixelSize(std::max(1, int(std::lround(mapped.Em))));
  if (f.Width != 0) Stretch(mapped.Font, f.Width, scaleX);
  return mapped;
}

}  // namespace orvix::emf
