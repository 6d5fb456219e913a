// Qt fonts for GDI's logical fonts, and drawing their glyphs at given advances.

#include "emf/player/font_cache.h"

#include "emf/emf_records.h"
#include "emf/player/font_mapping.h"

#include <QByteArray>
#include <QGlyphRun>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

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

// Glyph outlines at one large size, shared by every play. Qt fits a glyph to
// the pixel grid each time its outline is asked for, which costs more than
// the rest of stroking a halo round it; at this size the fitting changes
// nothing, and an outline serves every size scaled.
class TOutlineCache {
 public:
  static constexpr int kPixelSize = 1024;
  // Enough for the letters of many fonts; past it outlines are made each time.
  static constexpr std::size_t kMaxGlyphs = 50000;

  QPainterPath Glyph(const QRawFont& font, quint32 glyph) {
    const QString key = font.familyName() + QChar(0) + font.styleName() + QChar(0) +
                        QString::number(int(font.weight())) + QChar(0) + QString::number(int(font.style())) +
                        QChar(0) + QString::number(glyph);
    {
      const std::lock_guard lock(FMutex);
      if (const auto it = FGlyphs.find(key); it != FGlyphs.end()) return it->second;
    }
    QRawFont large = font;
    large.setPixelSize(kPixelSize);
    const QPainterPath outline = large.pathForGlyph(glyph);
    const std::lock_guard lock(FMutex);
    if (FGlyphs.size() < kMaxGlyphs) FGlyphs.emplace(key, outline);
    return outline;
  }

 private:
  std::mutex FMutex;
  std::unordered_map<QString, QPainterPath> FGlyphs;
};

TOutlineCache& Outlines() {
  static TOutlineCache cache;
  return cache;
}

}  // namespace

void TFontCache::Use(const TEmfFont& font, double scaleX, double scaleY, double pageScaleY) {
  const double scale = scaleY * 1e6 + scaleX;
  if (FSource == &font && FScale == scale && FThread == std::this_thread::get_id()) return;
  FFont = MappedFont(font, scaleX, scaleY);
  FEscapement = font.Escapement / 10.0;
  FRaw = QRawFont::fromFont(FFont);
  // The font is sized on the picture's page; the stretch onto the target only
  // scales its glyphs, so the size that decides smoothing is the page's.
  const double pageScale = pageScaleY / scaleY;
  const int pagePpem = std::isfinite(pageScale) ? int(std::lround(FFont.pixelSize() * pageScale)) : FFont.pixelSize();
  FSmooth = FAntialias || (font.Quality != gdi::NonAntialiasedQuality && GaspSmooths(FRaw, pagePpem));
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
    outline.addPath(GlyphOutline(glyphs[i]).translated(at));
    at += advances[std::size_t(i)];
  }
  return outline;
}

QPainterPath TFontCache::GlyphOutline(quint32 glyph) const {
  const double scale = FRaw.pixelSize() / TOutlineCache::kPixelSize;
  if (!(scale > 0)) return FRaw.pathForGlyph(glyph);
  return QTransform::fromScale(scale, scale).map(Outlines().Glyph(FRaw, glyph));
}

}  // namespace orvix::emf
