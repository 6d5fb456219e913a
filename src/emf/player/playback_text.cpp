// EXTTEXTOUT: GDI text placement (alignment, advances, escapement, opaque
// and clipping rectangles) on top of Qt's font machinery.

#include "emf/player/emf_playback.h"
#include "emf/player/font_mapping.h"

#include <QFontMetricsF>
#include <QGlyphRun>

#include <cmath>
#include <numbers>

namespace orvix::emf {

namespace {

constexpr double kMaxFontPixels = 4000;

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

QFont TEmfPlayback::MakeFont(const TEmfFont& f, double& escapement) const {
  const QString face = QString::fromUtf16(f.FaceName.data(), qsizetype(f.FaceName.size()));
  const bool fixed = (f.PitchAndFamily & 0x3) == 1 || (f.PitchAndFamily & 0xF0) == 0x30;
  const bool serif = (f.PitchAndFamily & 0xF0) == 0x10;
  QFont font;
  font.setFamilies(SubstituteFamilies(face, fixed, serif));
  font.setWeight(QFont::Weight(std::clamp(f.Weight == 0 ? 400 : f.Weight, 1, 1000)));
  font.setItalic(f.Italic);
  // Underline and strikeout are drawn along the placed string (Decorate).
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  // Negative: character (em) height; positive: cell height, ascent plus descent.
  double height = std::abs(double(f.Height)) * ScaleY();
  if (f.Height == 0) height = 16 * ScaleY();
  if (f.Height >= 0) {
    font.setPixelSize(1000);
    QFontMetricsF m(font);
    const double cell = m.ascent() + m.descent();
    if (cell > 0) height = height * 1000 / cell;
  }
  height = std::isfinite(height) ? std::clamp(height, 1.0, kMaxFontPixels) : 16.0;
  font.setPixelSize(std::max(1, int(std::lround(height))));
  if (f.Width != 0) {
    QFontMetricsF m(font);
    const double wanted = std::abs(double(f.Width)) * ScaleX();
    const double natural = m.averageCharWidth();
    const double stretch = wanted / natural * 100;
    if (natural > 0 && std::isfinite(stretch)) font.setStretch(int(std::lround(std::clamp(stretch, 1.0, 4000.0))));
  }
  escapement = f.Escapement / 10.0;
  return font;
}

void TEmfPlayback::UseFont() {
  if (FFontSource == FDc.Font && FFontScale == ScaleY() * 1e6 + ScaleX()) return;
  FFont = MakeFont(*FDc.Font, FFontEscapement);
  FRawFont = QRawFont::fromFont(FFont);
  // The font is sized on the picture's page; the stretch onto the target only
  // scales its glyphs, so the size that decides smoothing is the page's.
  const double pageScale = std::abs(FPage.m22()) / ScaleY();
  const int pagePpem = std::isfinite(pageScale) ? int(std::lround(FFont.pixelSize() * pageScale)) : FFont.pixelSize();
  FFontSmooth = FOptions.Antialias ||
                (FDc.Font->Quality != gdi::NonAntialiasedQuality && GaspSmooths(FRawFont, pagePpem));
  // Smoothed glyphs are fitted to the pixel grid vertically only, as GDI's
  // grey-level rasteriser fits them; aliased ones fully.
  if (FFontSmooth)
    FFont.setHintingPreference(QFont::PreferVerticalHinting);
  else
    FFont.setStyleStrategy(QFont::NoAntialias);
  FRawFont = QRawFont::fromFont(FFont);
  FFontUnmerged = FFont;
  FFontUnmerged.setStyleStrategy(QFont::StyleStrategy(FFont.styleStrategy() | QFont::NoFontMerging));
  FFontSource = FDc.Font;
  FFontScale = ScaleY() * 1e6 + ScaleX();
}

QList<quint32> TEmfPlayback::Glyphs(const QString& text, bool missingAsBoxes) const {
  if (!FRawFont.isValid()) return {};
  QList<quint32> glyphs = FRawFont.glyphIndexesForString(text);
  if (glyphs.size() != text.size()) return {};
  if (!missingAsBoxes && std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end()) return {};
  return glyphs;
}

bool TEmfPlayback::FontAdvances(const QString& text, bool missingAsBoxes, std::vector<QPointF>& advances,
                                double& width) const {
  // GDI places unkerned glyphs at whole-pixel advances of the hinted font.
  const QList<quint32> glyphs = Glyphs(text, missingAsBoxes);
  if (glyphs.isEmpty()) return false;
  const QList<QPointF> natural = FRawFont.advancesForGlyphIndexes(glyphs);
  advances.resize(std::size_t(natural.size()));
  width = 0;
  for (qsizetype i = 0; i < natural.size(); ++i) {
    advances[std::size_t(i)] = QPointF(std::round(natural[i].x()), 0);
    width += advances[std::size_t(i)].x();
  }
  return true;
}

bool TEmfPlayback::DrawGlyphRun(const QString& text, bool missingAsBoxes, const std::vector<QPointF>& advances,
                                QPointF at) {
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
  run.setRawFont(FRawFont);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  FPainter->drawGlyphRun(QPointF(0, 0), run);
  return true;
}

void TEmfPlayback::Decorate(const QFontMetricsF& metrics, QPointF baseline, double width) {
  const TEmfFont& f = *FDc.Font;
  if (!f.Underline && !f.StrikeOut) return;
  const double thickness = std::max(1.0, std::round(metrics.lineWidth()));
  auto line = [&](double below) {
    const double top = std::round(baseline.y() + below);
    FPainter->fillRect(QRectF(baseline.x(), top, width, thickness), Color(FDc.TextColor));
  };
  if (f.Underline) line(std::max(1.0, std::round(metrics.underlinePos())));
  if (f.StrikeOut) line(-std::round(metrics.strikeOutPos()));
}

QPainterPath TEmfPlayback::TextOutline(const QString& text, const QFont& font, const std::vector<QPointF>& advances,
                                       QPointF at) const {
  QPainterPath outline;
  const QList<quint32> glyphs = Glyphs(text, true);
  if (advances.empty() || glyphs.isEmpty()) {
    outline.addText(at, font, text);
    return outline;
  }
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    outline.addPath(FRawFont.pathForGlyph(glyphs[i]).translated(at));
    at += advances[std::size_t(i)];
  }
  return outline;
}

void TEmfPlayback::ExtTextOut(const TEmfText& t) {
  const bool updateCp = (FDc.TextAlign & gdi::TaUpdateCp) != 0;
  const QPointF reference = updateCp ? FToDevice.map(FDc.Position) : FToDevice.map(QPointF(t.Reference.X, t.Reference.Y));
  const QPointF origin(std::round(reference.x()), std::round(reference.y()));
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QRect box = DeviceBox(t.Rect);
  if ((t.Options & gdi::EtoOpaque) && box.isValid()) FPainter->fillRect(box, Color(FDc.BkColor));
  if ((t.Options & gdi::EtoClipped) && box.isValid()) FPainter->setClipRect(box, Qt::IntersectClip);
  if (t.Text.empty() || (t.Options & gdi::EtoGlyphIndex)) {
    FPainter->restore();
    return;
  }
  UseFont();
  const QString text = QString::fromUtf16(t.Text.data(), qsizetype(t.Text.size()));
  // Letters of scripts that no installed font has are drawn as the font's
  // boxes, as GDI draws them, without a search through every font.
  const bool boxes = !ScriptsInstalled(text);
  const QFont& textFont = boxes ? FFontUnmerged : FFont;
  const QFontMetricsF metrics(textFont);
  // Advances along the baseline in painter pixels.
  const bool pairs = (t.Options & gdi::EtoPdy) != 0;
  // In the advanced graphics mode text goes through the whole mapping, shear
  // and mirroring included; the text frame is the mapping at font scale.
  const bool advanced = t.GraphicsMode == 2 && !AxisAligned();
  const double advanceScale = advanced ? ScaleY() : ScaleX();
  std::vector<QPointF> advances;
  double width = 0;
  if (!t.Dx.empty()) {
    advances.resize(t.Text.size());
    QPointF total;
    for (std::size_t i = 0; i < t.Text.size(); ++i) {
      const double dx = t.Dx[pairs ? 2 * i : i] * advanceScale;
      const double dy = pairs ? -double(t.Dx[2 * i + 1]) * ScaleY() : 0;  // INT_MIN has no int negation
      advances[i] = QPointF(dx, dy);
      total += advances[i];
    }
    width = total.x();
  } else if (!FontAdvances(text, boxes, advances, width)) {
    width = metrics.horizontalAdvance(text);
  }
  // The baseline turns with the escapement and with any rotation of the mapping.
  const double mapAngle = std::atan2(FToDevice.m12(), FToDevice.m11()) * 180 / std::numbers::pi;
  const double angle = (FToDevice.m11() < 0 && FToDevice.m12() == 0 ? 0 : mapAngle) - FFontEscapement;
  double x = 0;
  switch (FDc.TextAlign & gdi::TaHorizMask) {
    case gdi::TaRight: x = -width; break;
    case gdi::TaCenter: x = -width / 2; break;
    default: break;
  }
  double y = 0;
  switch (FDc.TextAlign & gdi::TaVertMask) {
    case gdi::TaBaseline: break;
    case gdi::TaBottom: y = -metrics.descent(); break;
    default: y = metrics.ascent(); break;
  }
  const QTransform outside = FPainter->worldTransform();
  FPainter->translate(origin);
  if (advanced) {
    const double s = ScaleY();
    if (s > 0) FPainter->setTransform(QTransform(FToDevice.m11() / s, FToDevice.m12() / s, FToDevice.m21() / s,
                                                FToDevice.m22() / s, 0, 0), true);
    if (FFontEscapement != 0) FPainter->rotate(-FFontEscapement);
  } else if (angle != 0) {
    FPainter->rotate(angle);
  }
  if (FPath.Recording()) {
    // Inside a path the glyph outlines join it and nothing is painted.
    bool invertible = false;
    const QTransform toPainter = FPainter->worldTransform() * outside.inverted(&invertible);
    if (invertible) AddToPath(toPainter.map(TextOutline(text, textFont, advances, QPointF(x, y))), false, true);
    FPainter->restore();
    return;
  }
  if (FDc.BkMode == gdi::Opaque)
    FPainter->fillRect(QRectF(x, y - metrics.ascent(), width, metrics.ascent() + metrics.descent()), Color(FDc.BkColor));
  FPainter->setRenderHint(QPainter::TextAntialiasing, FFontSmooth);
  FPainter->setFont(textFont);
  FPainter->setPen(Color(FDc.TextColor));
  if (advances.empty()) {
    FPainter->drawText(QPointF(x, y), text);
  } else if (!DrawGlyphRun(text, boxes, advances, QPointF(x, y))) {
    QPointF at(x, y);
    for (qsizetype i = 0; i < text.size(); ++i) {
      const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
      FPainter->drawText(at, text.mid(i, pair ? 2 : 1));
      at += advances[std::size_t(i)];
      if (pair) at += advances[std::size_t(++i)];
    }
  }
  Decorate(metrics, QPointF(x, y), width);
  FPainter->restore();
  if (updateCp) {
    const double radians = angle * std::numbers::pi / 180;
    const QPointF end = reference + QPointF(width * std::cos(radians), width * std::sin(radians));
    bool invertible = false;
    const QTransform back = FToDevice.inverted(&invertible);
    if (invertible) FDc.Position = back.map(end);
  }
}

}  // namespace orvix::emf
