/*
 * Measures a label by summing the advances of its single characters, so kerning between neighbours
 * does not count. MeasureLabel picks the cached measure for the style's font, reads advances at
 * one large size and scales them to the size asked for. The caches are shared and unlocked, hence
 * one caller at a time.
 */
#include "tools/orvix/label_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <map>
#include <memory>
#include <unordered_map>

#include "emf/player/font_mapping.h"
#include "tools/orvix/gui_application.h"

namespace orvix::tool {
namespace {

// Fonts are measured at this size and scaled: outlines scale linearly.
constexpr int kMeasureSize = 200;

// One font's advances, measured once per character: a big map repeats few
// characters over millions of labels.
class TFontMeasure {
public:
  explicit TFontMeasure(const QFont& font) : FMetrics(font) {}
  // `units` (one or two) make the character `code`.
  double Advance(const char16_t* units, size_t count, uint32_t code) {
    const auto [at, fresh] = FAdvances.try_emplace(code, 0.0);
    if (fresh) at->second = FMetrics.horizontalAdvance(QString::fromUtf16(units, qsizetype(count)));
    return at->second;
  }
  double Ascent() const { return FMetrics.ascent(); }
  double Descent() const { return FMetrics.descent(); }

private:
  QFontMetricsF FMetrics;
  std::unordered_map<uint32_t, double> FAdvances;
};

// The key has no size, since one measure serves every font size; entries stay until the program
// ends, so the reference remains valid.
TFontMeasure& MeasureFor(const TLayerStyle& style) {
  static std::map<std::pair<std::string, bool>, std::unique_ptr<TFontMeasure>> measures;
  std::unique_ptr<TFontMeasure>& m = measures[{style.Font, style.Bold}];
  if (!m) {
    const QString face = QString::fromStdString(style.Font);
    // With no substitute listed, the face's own name is used.
    QFont font(emf::SubstituteFamilies(face, false, false).value(0, face));
    font.setPixelSize(kMeasureSize);
    font.setBold(style.Bold);
    // Hinting would fit advances to the pixel grid at the measuring size, and they would no longer
    // scale linearly.
    font.setHintingPreference(QFont::PreferNoHinting);
    m = std::make_unique<TFontMeasure>(font);
  }
  return *m;
}

}  // namespace

TTextExtent MeasureLabel(const std::u16string& text, const TLayerStyle& style, double fontSize) {
  // Must come before MeasureFor, which creates fonts.
  EnsureGuiApplication();
  TFontMeasure& measure = MeasureFor(style);
  // At fontSize 12 the scale is 0.06, so an advance of 110 becomes 6.6 pixels.
  const double scale = fontSize / kMeasureSize;
  TTextExtent extent;
  extent.Advances.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool pair = QChar::isHighSurrogate(text[i]) && i + 1 < text.size();
    const uint32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i];
    extent.Advances.push_back(measure.Advance(text.data() + i, pair ? 2 : 1, code) * scale);
    // The pair's second unit gets zero, keeping Advances index for index with the text without
    // widening the sum.
    if (pair) extent.Advances.push_back(0), ++i;
  }
  for (double a : extent.Advances) extent.Width += a;
  extent.Ascent = measure.Ascent() * scale;
  extent.Descent = measure.Descent() * scale;
  return extent;
}

}  // namespace orvix::tool
