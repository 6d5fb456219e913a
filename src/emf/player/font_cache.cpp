// Qt fonts for GDI's logical fonts, and drawing their glyphs at given advances.

#include "emf/player/font_cache.h"

#include "emf/emf_records.h"
#include "emf/player/font_mapping.h"

#include <QByteArray>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QPainterPathStroker>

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

// Glyph outlines at one large size, shared by every play, and the bands a
// round pen strokes round them. Qt fits a glyph to the pixel grid each time
// its outline is asked for and strokes a path anew each time it is drawn,
// which together cost more than all the rest of a map's labels; at this size
// the fitting changes nothing, and one outline or band serves every size.
class TOutlineCache {
 public:
  static constexpr int kPixelSize = 1024;
  // Path elements kept (about 24 bytes each): the letters of several fonts
  // at a few sizes and pen widths. Past it the cache starts again, so that
  // the sizes of the zoom in use are the ones kept.
  static constexpr qsizetype kMaxElements = 1'000'000;

  static QString FontKey(const QRawFont& font) {
    return font.familyName() + QChar(0) + font.styleName() + QChar(0) + QString::number(int(font.weight())) +
           QChar(0) + QString::number(int(font.style()));
  }

  QPainterPath Glyph(const QRawFont& font, const QString& fontKey, quint32 glyph) {
    return Find({fontKey, glyph, 0, 0}, [&] {
      QRawFont large = font;
      large.setPixelSize(kPixelSize);
      return large.pathForGlyph(glyph);
    });
  }

  // The outline stroked with a round pen `width` units of this size wide,
  // its curves flattened as they would be for glyphs `pixels` high, so that
  // drawing it only fills polygons.
  QPainterPath Band(const QRawFont& font, const QString& fontKey, quint32 glyph, int width, int pixels) {
    return Find({fontKey, glyph, width, pixels}, [&] {
      QPainterPathStroker stroker;
      stroker.setWidth(width);
      stroker.setJoinStyle(Qt::RoundJoin);
      stroker.setCapStyle(Qt::RoundCap);
      const double down = double(pixels) / kPixelSize;
      const QList<QPolygonF> rings =
          QTransform::fromScale(down, down).map(stroker.createStroke(Glyph(font, fontKey, glyph))).toSubpathPolygons();
      QPainterPath band;
      band.setFillRule(Qt::WindingFill);
      for (const QPolygonF& ring : rings) band.addPolygon(ring);
      return QTransform::fromScale(1 / down, 1 / down).map(band);
    });
  }

 private:
  struct TKey {
    QString Font;
    quint32 Glyph = 0;
    int Width = 0, Pixels = 0;  // 0: the outline itself
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct THash {
    std::size_t operator()(const TKey& k) const {
      return qHashMulti(0, k.Font, k.Glyph, k.Width, k.Pixels);
    }
  };

  template <typename TMake>
  QPainterPath Find(const TKey& key, TMake make) {
    {
      const std::lock_guard lock(FMutex);
      if (const auto it = FPaths.find(key); it != FPaths.end()) return it->second;
    }
    const QPainterPath path = make();
    const std::lock_guard lock(FMutex);
    if (FElements + path.elementCount() > kMaxElements) FPaths.clear(), FElements = 0;
    if (FPaths.emplace(key, path).second) FElements += path.elementCount();
    return path;
  }

  std::mutex FMutex;
  std::unordered_map<TKey, QPainterPath, THash> FPaths;
  qsizetype FElements = 0;
};

TOutlineCache& Outlines() {
  static TOutlineCache cache;
  return cache;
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
  FLastGlyphsMade = false;
  FUnmerged = FFont;
  FUnmerged.setStyleStrategy(QFont::StyleStrategy(FFont.styleStrategy() | QFont::NoFontMerging));
  FSource = &font;
  FScale = scale;
  FThread = std::this_thread::get_id();
}

QList<quint32> TFontCache::Glyphs(const QString& text, bool missingAsBoxes) const {
  if (!FRaw.isValid()) return {};
  // A string's advances and then its drawing ask for the same glyphs.
  if (!FLastGlyphsMade || FLastGlyphsText != text) {
    FLastGlyphs = FRaw.glyphIndexesForString(text);
    FLastGlyphsText = text;
    FLastGlyphsMade = true;
  }
  const QList<quint32>& glyphs = FLastGlyphs;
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
                                 QPointF at, std::vector<TPathBuilder::TGlyph>* placed) const {
  QPainterPath outline;
  const QList<quint32> glyphs = Glyphs(text, true);
  const double scale = FRaw.pixelSize() / TOutlineCache::kPixelSize;
  if (advances.empty() || glyphs.isEmpty() || !(scale > 0)) {
    outline.addText(at, font, text);
    return outline;
  }
  const QString fontKey = TOutlineCache::FontKey(FRaw);
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    const QTransform place(scale, 0, 0, scale, at.x(), at.y());
    outline.addPath(place.map(Outlines().Glyph(FRaw, fontKey, glyphs[i])));
    if (placed) placed->push_back({FRaw, fontKey, glyphs[i], place});
    at += advances[std::size_t(i)];
  }
  return outline;
}

QPainterPath TFontCache::Band(const TPathBuilder::TGlyph& glyph, int width, int pixels) {
  return Outlines().Band(glyph.Font, glyph.FontKey, glyph.Index, width, pixels);
}

int TFontCache::SharedSize() { return TOutlineCache::kPixelSize; }

}  // namespace orvix::emf
