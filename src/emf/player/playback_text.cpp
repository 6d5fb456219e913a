// EXTTEXTOUT: GDI text placement (alignment, advances, escapement, opaque
// and clipping rectangles) on top of Qt's font machinery.

#include "emf/player/emf_playback.h"
#include "emf/player/font_mapping.h"

#include <cmath>
#include <numbers>

namespace orvix::emf {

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
  const QFont& textFont = boxes ? FFonts.Unmerged() : FFonts.Font();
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
  } else if (!FFonts.Advances(text, boxes, advances, width)) {
    width = metrics.horizontalAdvance(text);
  }
  // The baseline turns with the escapement and with any rotation of the mapping.
  const double mapAngle = std::atan2(FToDevice.m12(), FToDevice.m11()) * 180 / std::numbers::pi;
  const double angle = (FToDevice.m11() < 0 && FToDevice.m12() == 0 ? 0 : mapAngle) - FFonts.EscapementDegrees();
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
    if (FFonts.EscapementDegrees() != 0) FPainter->rotate(-FFonts.EscapementDegrees());
  } else if (angle != 0) {
    FPainter->rotate(angle);
  }
  if (FPath.Recording()) {
    // Inside a path the glyph outlines join it and nothing is painted.
    bool invertible = false;
    const QTransform toPainter = FPainter->worldTransform() * outside.inverted(&invertible);
    if (invertible) AddToPath(toPainter.map(FFonts.Outline(text, textFont, advances, QPointF(x, y))), false, true);
    FPainter->restore();
    return;
  }
  if (FDc.BkMode == gdi::Opaque)
    FPainter->fillRect(QRectF(x, y - metrics.ascent(), width, metrics.ascent() + metrics.descent()), Color(FDc.BkColor));
  FPainter->setRenderHint(QPainter::TextAntialiasing, FFonts.Smooth());
  FPainter->setFont(textFont);
  FPainter->setPen(Color(FDc.TextColor));
  if (advances.empty()) {
    FPainter->drawText(QPointF(x, y), text);
  } else if (!FFonts.DrawGlyphRun(*FPainter, text, boxes, advances, QPointF(x, y))) {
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
