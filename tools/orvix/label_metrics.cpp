/*
 * Measures a text unit by unit at one large size and scales the results to the style's size. The
 * width is the sum of the separate advances, so it agrees with them exactly and includes no
 * kerning between characters.
 */
#include "tools/orvix/label_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <memory>

#include "emf/player/font_mapping.h"

namespace orvix::tool {
namespace {

// Fonts are measured at this size and scaled: outlines scale linearly.
constexpr int kMeasureSize = 200;

// Qt keeps references to argc and argv, so they are static like the application itself. A platform
// already chosen in the environment is respected.
void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orvix";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

TTextExtent MeasureLabel(const std::u16string& text, const TLayerStyle& style) {
  EnsureApplication();
  const QString face = QString::fromStdString(style.Font);
  QFont font(emf::SubstituteFamilies(face, false, false).value(0, face));
  font.setPixelSize(kMeasureSize);
  font.setBold(style.Bold);
  // Hinting would fit glyphs to the pixel grid of the measuring size and spoil the linear scaling.
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(font);
  const double scale = style.FontSize / kMeasureSize;
  TTextExtent extent;
  extent.Advances.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A surrogate pair is measured as one character: its first unit gets the whole advance and its
    // second 0, which keeps one entry per unit.
    const bool pair = QChar::isHighSurrogate(text[i]) && i + 1 < text.size();
    const QString unit = QString::fromUtf16(text.data() + i, pair ? 2 : 1);
    extent.Advances.push_back(metrics.horizontalAdvance(unit) * scale);
    if (pair) extent.Advances.push_back(0), ++i;
  }
  for (double a : extent.Advances) extent.Width += a;
  extent.Ascent = metrics.ascent() * scale;
  extent.Descent = metrics.descent() * scale;
  return extent;
}

}  // namespace orvix::tool
