// Steps of the device context's state records: modes, colours, the current
// position, saved states and the clip rectangles.

#include "emf/player/emf_playback.h"

namespace orvix::emf {

namespace {

// Deeper SAVEDC nesting than this is a damaged or hostile picture.
constexpr std::size_t kMaxSavedStates = 4096;

}  // namespace

// The background fills the gaps of styled pens and hatch brushes, and with
// the text colour it colours monochrome pattern brushes: both are made anew.
void TEmfPlayback::SetBkMode(const TEmfValueArgs& a) { FDc.BkMode = a.Value, FBrushDirty = FPenDirty = true; }
void TEmfPlayback::SetBkColor(const TEmfValueArgs& a) { FDc.BkColor = a.Value, FBrushDirty = FPenDirty = true; }
void TEmfPlayback::SetTextColor(const TEmfValueArgs& a) { FDc.TextColor = a.Value, FBrushDirty = true; }
void TEmfPlayback::SetPolyFillMode(const TEmfValueArgs& a) { FDc.PolyFillMode = a.Value; }
void TEmfPlayback::SetRop2(const TEmfValueArgs& a) { FDc.Rop2 = a.Value; }
void TEmfPlayback::SetStretchBltMode(const TEmfValueArgs& a) { FDc.StretchMode = a.Value; }
void TEmfPlayback::SetTextAlign(const TEmfValueArgs& a) { FDc.TextAlign = a.Value; }
void TEmfPlayback::SetArcDirection(const TEmfValueArgs& a) { FDc.ArcDirection = a.Value; }
void TEmfPlayback::SetMiterLimit(const TEmfMiterArgs& a) { FDc.MiterLimit = a.Limit, FPenDirty = true; }
void TEmfPlayback::SetBrushOrg(const TEmfPointArgs& a) {
  FDc.BrushOrigin = QPoint(a.Point.X, a.Point.Y), FBrushDirty = true;
}

void TEmfPlayback::MoveTo(const TEmfPointArgs& a) {
  FDc.Position = QPointF(a.Point.X, a.Point.Y);
  if (FInPath) FPath.moveTo(ToDevice(a.Point)), FFigureOpen = true;
}

void TEmfPlayback::SaveDC() {
  if (FSaved.size() >= kMaxSavedStates) return;
  FSaved.push_back(FDc);
}

void TEmfPlayback::RestoreDC(const TEmfRestoreArgs& a) {
  // Negative: relative to the current depth; positive: absolute level (1 = first save).
  const std::int64_t level = a.Level < 0 ? std::int64_t(FSaved.size()) + a.Level : std::int64_t(a.Level) - 1;
  if (level < 0 || level >= std::int64_t(FSaved.size())) return;
  FDc = FSaved[std::size_t(level)];
  FSaved.resize(std::size_t(level));
  UpdateTransform();
  ApplyClip();
}

void TEmfPlayback::IntersectClipRect(const TEmfRectArgs& a) { ClipRect(a.Box, true); }
void TEmfPlayback::ExcludeClipRect(const TEmfRectArgs& a) { ClipRect(a.Box, false); }
void TEmfPlayback::OffsetClipRgn(const TEmfPointArgs& a) { OffsetClip(a.Point); }

void TEmfPlayback::SetMetaRgn() {
  if (FDc.HasClip) {
    FDc.Meta = FDc.HasMeta ? FDc.Meta.intersected(FDc.Clip) : FDc.Clip;
    FDc.HasMeta = true;
  }
  FDc.HasClip = false;
  ApplyClip();
}

}  // namespace orvix::emf
