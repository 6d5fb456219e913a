// GDI path records: the path is collected between BEGINPATH and ENDPATH
// (TPathBuilder), then filled, stroked or made the clip.

#include "emf/player/emf_playback.h"

namespace orvix::emf {

void TEmfPlayback::PathOp(const TEmfOp& op) {
  switch (op.Type) {
    case rec::BeginPath: FPath.Begin(); break;
    case rec::EndPath: FPath.End(); break;
    case rec::AbortPath: FPath.Abort(); break;
    case rec::CloseFigure: FPath.CloseFigure(); break;
    case rec::FillPath:
    case rec::StrokePath:
    case rec::StrokeAndFillPath:
      if (FPath.Recording()) break;  // GDI refuses to use an open path
      DrawShape(FPath.Take(), op.Type != rec::StrokePath, op.Type != rec::FillPath);
      break;
    case rec::WidenPath:
      if (!FPath.Recording() && PreparePen()) FPath.Widen(FPaint.Pen());
      break;
    case rec::SelectClipPath:
      if (FPath.Recording()) break;
      CombineClip(PathRegion(FPath.Take()), std::uint32_t(Ints(op)[0]));
      break;
    default: break;  // FLATTENPATH: curves are flattened when drawn
  }
}

}  // namespace orvix::emf
