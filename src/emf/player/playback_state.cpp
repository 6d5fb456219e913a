// Steps of the device context's state records: modes, colours, the current
// position, saved states and the clip rectangles.

#include "emf/player/emf_playback.h"

namespace orvix::emf {

// The background fills the gaps of styled pens and hatch brushes, and with
// the text colour it colours monochrome pattern brushes: both are made anew.
void TEmfPlayback::SetBkMode(const TEmfValueArgs& a) { FDc.BkMode = a.Value, FPaint.BrushChanged(), FPaint.PenChanged(); }
void TEmfPlayback::SetBkColor(const TEmfValueArgs& a) { FDc.BkColor = a.Value, FPaint.BrushChanged(), FPaint.PenChanged(); }
void TEmfPlayback::SetTextColor(const TEmfValueArgs& a) { FDc.TextColor = a.Value, FPaint.BrushChanged(); }
void TEmfPlayback::SetPolyFillMode(const TEmfValueArgs& a) { FDc.PolyFillMode = a.Value; }
void TEmfPlayback::SetRop2(const TEmfValueArgs& a) { FDc.Rop2 = a.Value; }
void TEmfPlayback::SetStretchBltMode(const TEmfValueArgs& a) { FDc.StretchMode = a.Value; }
void TEmfPlayback::SetTextAlign(const TEmfValueArgs& a) { FDc.TextAlign = a.Value; }
void TEmfPlayback::SetArcDirection(const TEmfValueArgs& a) { FDc.ArcDirection = a.Value; }
void TEmfPlayback::SetMiterLimit(const TEmfMiterArgs& a) { FDc.MiterLimit = a.Limit, FPaint.PenChanged(); }
void TEmfPlayback::SetBrushOrg(const TEmfPointArgs& a) {
  FDc.BrushOrigin = QPoint(a.Point.X, a.Point.Y), FPaint.BrushChanged();
}

void TEmfPlayback::MoveTo(const TEmfPointArgs& a) {
  if (FPath.Recording()) FPath.MoveTo(ToDevice(a.Point));
}

void TEmfPlayback::SaveDC() { FSaved.Save(FDc); }

void TEmfPlayback::RestoreDC(const TEmfRestoreArgs& a) {
  if (!FSaved.Restore(a.Level, FDc)) return;
  UpdateTransform();
  FClip.Apply(FDc);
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
  FClip.Apply(FDc);
}

}  // namespace orvix::emf
