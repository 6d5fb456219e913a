// Qt fonts for GDI's logical fonts, and drawing their glyphs at given advances.

#include "emf/player/font_cache.h"

#include "emf/emf_records.h"
#include "emf/player/font_mapping.h"

#include <QByteArray>
#include <QGlyphRun>

#include <algorithm>
#include <cmath>

namespace orvix::emf {

namespace {

// Smoothing asked of a font is granted, as GDI grants it, only at the sizes
// where the font's grid-fitting table allows grey levels: many faces are
// drawn aliased at text sizes and smoothed only large.
bool GaspSmooths(const QRawFont& font, int ppem) {
  const QByteArray gasp = font.fontTable("gasp");
  if (gasp.size() < 4) return true;
  auto u16 = [&](qsizetype at) { return int(quint8(gasp[at])) << 8 | int(quint8(gasp[at + 1])); };
  const int ranges = u16(2);
  for (int i = 0; i < ranges && 4 + 4 * i + 3 < gasp.size(); ++i)
    if (ppem <= u16(4 + 4 * i)) return (u16(6 + 4 * i) & 0x2) != 0;  // GASP_DOGRAY
  return true;
}

}  // namespace

void TFontCache::Use(const TEmfFont& font, double scaleX, double scaleY) {
  const double scale = scaleY * 1e6 + scaleX;
  if (FSource == &font && FScale == scale && FThread == std::this_thread::get_id()) return;
  const TMappedFont mapped = MappedFont(font, scaleX, scaleY);
  FFont = mapped.Font;
  FEscapement = font.Escapement / 10.0;
  FRaw = QRawFont::fromFont(FFont);
  // The gasp table's sizes are pixels per em where the glyphs are drawn, the
  // em's fraction dropped as GDI drops it: a picture of a large page shown
  // small is judged at its small size on the device.
  const int ppem = int(std::floor(mapped.Em));
  FSmooth = FAntialias || (font.Quality != gdi::NonAntialiasedQuality && GaspSmooths(FRaw, ppem));
  // Smoothed glyphs are fitted to the pixel grid vertically only, as GDI's
  // grey-level rasteriser fits them; aliased ones fully.
  if (FSmooth)
    FFont.setHintingPreference(QFont::PreferVerticalHinting);
  else
    FFont.setStyleStrategy(QFont::NoAntialias);
  FRaw = QRawFont::fromFont(FFont);
  FUnmerged = FFont;
  FUnmerged.setStyleStrategy(QFont::StyleStrategy(FFont.styleStrategy() | QFont::NoFontMerging));
  FSource = &font;
  FScale = scale;
  FThread = std::this_thread::get_id();
}

QList<quint32> TFontCache::Glyphs(const QString& text, bool missingAsBoxes) const {
  if (!FRaw.isValid()) return {};
  QList<quint32> glyphs = FRaw.glyphIndexesForString(text);
  if (glyphs.size() != text.size()) return {};
  if (!missingAsBoxes && std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end()) return {};
  return glyphs;
}

bool TFontCache::Advances(const QString& text, bool missingAsBoxes, std::vector<QPointF>& advances,
                          double& width) const {
  // GDI places unkerned glyphs at whole-pixel advances of the hinted font.
  const QList<quint32> glyphs = Glyphs(text, missingAsBoxes);
  if (glyphs.isEmpty()) return false;
  const QList<QPointF> natural = FRaw.advancesForGlyphIndexes(glyphs);
  advances.resize(std::size_t(natural.size()));
  width = 0;
  for (qsizetype i = 0; i < natural.size(); ++i) {
    advances[std::size_t(i)] = QPointF(std::round(natural[i].x()), 0);
    width += advances[std::size_t(i)].x();
  }
  return true;
}

bool TFontCache::DrawGlyphRun(QPainter& painter, const QString& text, bool missingAsBoxes,
                              const std::vector<QPointF>& advances, QPointF at) const {
  // One glyph per character, all in the font: then the advances place the
  // glyphs directly, much faster than drawing character by character.
  const QList<quint32> glyphs = Glyphs(text, missingAsBoxes);
  if (glyphs.isEmpty()) return false;
  QList<QPointF> positions;
  positions.reserve(glyphs.size());
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    positions.append(at);
    at += advances[std::size_t(i)];
  }
  QGlyphRun run;
  run.setRawFont(FRaw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(QPointF(0, 0), run);
  return true;
}

QPainterPath TFontCache::Outline(const QString& text, const QFont& font, const std::vector<QPointF>& advances,
                                 QPointF at) const {
  QPainterPath outline;
  const QList<quint32> glyphs = Glyphs(text, true);
  if (advances.empty() || glyphs.isEmpty()) {
    outline.addText(at, font, text);
    return outline;
  }
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    outline.addPath(FRaw.pathForGlyph(glyphs[i]).translated(at));
    at += advances[std::size_t(i)];
  }
  return outline;
}

}  // namespace orvix::emf
