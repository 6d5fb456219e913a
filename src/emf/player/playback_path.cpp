// GDI path records: the path is collected between BEGINPATH and ENDPATH
// (TPathBuilder), then filled, stroked or made the clip.

#include "emf/player/emf_playback.h"

#include <QPaintEngine>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace orvix::emf {

namespace {

constexpr std::uint32_t kR2CopyPen = 13;

}  // namespace

void TEmfPlayback::PathOp(std::uint32_t type) {
  switch (type) {
    case rec::BeginPath: FPath.Begin(); break;
    case rec::EndPath: FPath.End(); break;
    case rec::AbortPath: FPath.Abort(); break;
    case rec::CloseFigure: FPath.CloseFigure(); break;
    case rec::FillPath:
    case rec::StrokePath:
    case rec::StrokeAndFillPath:
      if (FPath.Recording()) break;  // GDI refuses to use an open path
      if (type == rec::StrokePath && DrawGlyphBands())
        FPath.Take();
      else
        DrawShape(FPath.Take(), type != rec::StrokePath, type != rec::FillPath);
      break;
    case rec::WidenPath:
      if (!FPath.Recording() && PreparePen()) FPath.Widen(FPaint.Pen());
      break;
    default: break;  // FLATTENPATH: curves are flattened when drawn
  }
}

// A path of glyph outlines alone stroked by a solid round pen (a label's
// halo) is drawn glyph by glyph from the shared bands round each glyph: the
// pixels of stroking the whole path, for a fraction of the work. Paper gets
// the stroke itself, which its device draws better than any band.
bool TEmfPlayback::DrawGlyphBands() {
  const std::vector<TPathBuilder::TGlyph>& glyphs = FPath.Glyphs();
  if (glyphs.empty() || !FPainter->paintEngine() || FPainter->paintEngine()->type() != QPaintEngine::Raster) return false;
  if (!PreparePen() || !FPaint.PenWide() || FPaint.PenGaps() || FDc.Rop2 != kR2CopyPen) return false;
  const QPen& pen = FPaint.Pen();
  if (pen.style() != Qt::SolidLine || pen.joinStyle() != Qt::RoundJoin) return false;
  std::vector<std::pair<int, int>> sizes;  // pen width in shared pixels, glyph pixels
  sizes.reserve(glyphs.size());
  // Glyph heights are counted in the device's pixels (a high-density screen's).
  const double toDevice = std::sqrt(std::abs(FPainter->worldTransform().determinant()));
  for (const TPathBuilder::TGlyph& g : glyphs) {
    // Only a turn, an even scale and a mirror keep a round pen round.
    const QTransform& t = g.ToPath;
    const double scale = std::sqrt(std::abs(t.determinant()));
    const double tolerance = 1e-9 * scale;
    const bool even = (std::abs(t.m11() - t.m22()) <= tolerance && std::abs(t.m12() + t.m21()) <= tolerance) ||
                      (std::abs(t.m11() + t.m22()) <= tolerance && std::abs(t.m12() - t.m21()) <= tolerance);
    if (!t.isAffine() || !even || !(scale > 0)) return false;
    const double width = std::round(FPaint.PenWidth() / scale);
    if (!(width >= 1 && width <= 16 * TFontCache::SharedSize())) return false;
    const double pixels = std::clamp(scale * toDevice * TFontCache::SharedSize(), 8.0, 8192.0);
    sizes.emplace_back(int(width), int(std::bit_ceil(unsigned(std::ceil(pixels)))));
  }
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    FPainter->fillPath(glyphs[i].ToPath.map(TFontCache::Band(glyphs[i], sizes[i].first, sizes[i].second)), pen.brush());
  return true;
}

void TEmfPlayback::SelectClipPath(const TEmfValueArgs& mode) {
  if (FPath.Recording()) return;
  FClip.Combine(FDc, PathRegion(FPath.Take()), mode.Value);
}

}  // namespace orvix::emf
