// GDI path records: the path is collected between BEGINPATH and ENDPATH
// (TPathBuilder), then filled, stroked or made the clip.

#include "emf/player/emf_playback.h"

namespace orvix::emf {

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
      DrawShape(FPath.Take(), type != rec::StrokePath, type != rec::FillPath);
      break;
    case rec::WidenPath:
      if (!FPath.Recording() && PreparePen()) FPath.Widen(FPaint.Pen());
      break;
    default: break;  // FLATTENPATH: curves are flattened when drawn
  }
}

void TEmfPlayback::SelectClipPath(const TEmfValueArgs& mode) {
  if (FPath.Recording()) return;
  FClip.Combine(FDc, PathRegion(FPath.Take()), mode.Value);
}

}  // namespace orvix::emf
