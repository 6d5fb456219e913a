// EXTTEXTOUT: GDI text placement (alignment, advances, escapement, opaque
// and clipping rectangles) on top of Qt's font machinery.

#include "emf/player/emf_playback.h"
#include "emf/player/font_mapping.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace orvix::emf {

// A string laid out in its own frame: painter pixels, baseline along x.
struct TEmfPlayback::TTextLayout {
  TTextLayout(QString text, bool boxes, const QFont& font)
      : Text(std::move(text)), Boxes(boxes), Font(font), Metrics(font) {}

  QString Text;
  bool Boxes;  // missing letters drawn as the font's boxes, without fallback fonts
  const QFont& Font;
  QFontMetricsF Metrics;
  std::vector<QPointF> Advances;  // empty: the font places the glyphs
  double Width = 0;               // along the baseline
  QPointF Start;                  // origin of the first glyph, after alignment
};

namespace {

// Where the first glyph starts from the reference point for the alignment.
QPointF AlignedStart(std::uint32_t textAlign, const QFontMetricsF& metrics, double width) {
  double x = 0;
  switch (textAlign & gdi::TaHorizMask) {
    case gdi::TaRight: x = -width; break;
    case gdi::TaCenter: x = -width / 2; break;
    default: break;
  }
  double y = 0;
  switch (textAlign & gdi::TaVertMask) {
    case gdi::TaBaseline: break;
    case gdi::TaBottom: y = -metrics.descent(); break;
    default: y = metrics.ascent(); break;
  }
  return QPointF(x, y);
}

}  // namespace

void TEmfPlayback::ExtTextOut(const TEmfText& t) {
  const bool updateCp = (FDc.TextAlign & gdi::TaUpdateCp) != 0;
  const QPointF reference = updateCp ? FToDevice.map(FDc.Position) : FToDevice.map(QPointF(t.Reference.X, t.Reference.Y));
  FPainter->save();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  TextBox(t);
  if (t.Text.empty() || (t.Options & gdi::EtoGlyphIndex)) return FPainter->restore();
  UseFont();
  const QString text = QString::fromUtf16(t.Text.data(), qsizetype(t.Text.size()));
  // Letters of scripts that no installed font has are drawn as the font's
  // boxes, as GDI draws them, without a search through every font.
  const bool boxes = !ScriptsInstalled(text);
  TTextLayout layout(text, boxes, boxes ? FFonts.Unmerged() : FFonts.Font());
  // In the advanced graphics mode text goes through the whole mapping, shear
  // and mirroring included; the text frame is the mapping at font scale.
  const bool advanced = t.GraphicsMode == 2 && !AxisAligned();
  TextAdvances(t, advanced ? ScaleY() : ScaleX(), layout);
  layout.Start = AlignedStart(FDc.TextAlign, layout.Metrics, layout.Width);
  const double angle = BaselineAngle();
  const QTransform outside = FPainter->worldTransform();
  EnterTextFrame(reference, advanced, angle);
  if (FPath.Recording()) {
    // Inside a path the glyph outlines join it and nothing is painted.
    AddTextToPath(layout, outside);
    return FPainter->restore();
  }
  PaintText(layout);
  FPainter->restore();
  if (updateCp) MovePastText(reference, angle, layout.Width);
}

void TEmfPlayback::TextBox(const TEmfText& t) {
  const QRect box = DeviceBox(t.Rect);
  if (!box.isValid()) return;
  if (t.Options & gdi::EtoOpaque) FPainter->fillRect(box, Color(FDc.BkColor));
  if (t.Options & gdi::EtoClipped) FPainter->setClipRect(box, Qt::IntersectClip);
}

void TEmfPlayback::TextAdvances(const TEmfText& t, double advanceScale, TTextLayout& layout) const {
  if (t.Dx.empty()) {
    if (!FFonts.Advances(layout.Text, layout.Boxes, layout.Advances, layout.Width))
      layout.Width = layout.Metrics.horizontalAdvance(layout.Text);
    return;
  }
  // The record's own advances, logical units; ETO_PDY gives them in x, y pairs.
  const bool pairs = (t.Options & gdi::EtoPdy) != 0;
  layout.Advances.resize(t.Text.size());
  QPointF total;
  for (std::size_t i = 0; i < t.Text.size(); ++i) {
    const double dx = t.Dx[pairs ? 2 * i : i] * advanceScale;
    const double dy = pairs ? -double(t.Dx[2 * i + 1]) * ScaleY() : 0;  // INT_MIN has no int negation
    layout.Advances[i] = QPointF(dx, dy);
    total += layout.Advances[i];
  }
  layout.Width = total.x();
}

double TEmfPlayback::BaselineAngle() const {
  // The baseline turns with the escapement and with any rotation of the mapping.
  const double mapAngle = std::atan2(FToDevice.m12(), FToDevice.m11()) * 180 / std::numbers::pi;
  return (FToDevice.m11() < 0 && FToDevice.m12() == 0 ? 0 : mapAngle) - FFonts.EscapementDegrees();
}

void TEmfPlayback::EnterTextFrame(QPointF reference, bool advanced, double angle) {
  FPainter->translate(QPointF(std::round(reference.x()), std::round(reference.y())));
  if (advanced) {
    const double s = ScaleY();
    if (s > 0) FPainter->setTransform(QTransform(FToDevice.m11() / s, FToDevice.m12() / s, FToDevice.m21() / s,
                                                FToDevice.m22() / s, 0, 0), true);
    if (FFonts.EscapementDegrees() != 0) FPainter->rotate(-FFonts.EscapementDegrees());
  } else if (angle != 0) {
    FPainter->rotate(angle);
  }
}

void TEmfPlayback::AddTextToPath(const TTextLayout& layout, const QTransform& outside) {
  bool invertible = false;
  const QTransform toPainter = FPainter->worldTransform() * outside.inverted(&invertible);
  if (!invertible) return;
  std::vector<TPathBuilder::TGlyph> glyphs;
  const QPainterPath outline = FFonts.Outline(layout.Text, layout.Font, layout.Advances, layout.Start, &glyphs);
  for (TPathBuilder::TGlyph& g : glyphs) g.ToPath *= toPainter;
  FPath.AddGlyphs(toPainter.map(outline), std::move(glyphs));
}

void TEmfPlayback::PaintText(const TTextLayout& layout) {
  const QFontMetricsF& m = layout.Metrics;
  if (FDc.BkMode == gdi::Opaque)
    FPainter->fillRect(QRectF(layout.Start.x(), layout.Start.y() - m.ascent(), layout.Width, m.ascent() + m.descent()),
                       Color(FDc.BkColor));
  FPainter->setRenderHint(QPainter::TextAntialiasing, FFonts.Smooth());
  FPainter->setFont(layout.Font);
  FPainter->setPen(Color(FDc.TextColor));
  DrawGlyphs(layout);
  Decorate(m, layout.Start, layout.Width);
}

void TEmfPlayback::DrawGlyphs(const TTextLayout& layout) {
  if (layout.Advances.empty()) return FPainter->drawText(layout.Start, layout.Text);
  if (FFonts.DrawGlyphRun(*FPainter, layout.Text, layout.Boxes, layout.Advances, layout.Start)) return;
  // Letters the font lacks come from fallback fonts: character by character.
  const QString& text = layout.Text;
  QPointF at = layout.Start;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
    FPainter->drawText(at, text.mid(i, pair ? 2 : 1));
    at += layout.Advances[std::size_t(i)];
    if (pair) at += layout.Advances[std::size_t(++i)];
  }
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

void TEmfPlayback::MovePastText(QPointF reference, double angle, double width) {
  const double radians = angle * std::numbers::pi / 180;
  const QPointF end = reference + QPointF(width * std::cos(radians), width * std::sin(radians));
  bool invertible = false;
  const QTransform back = FToDevice.inverted(&invertible);
  if (invertible) FDc.Position = back.map(end);
}

}  // namespace orvix::emf
