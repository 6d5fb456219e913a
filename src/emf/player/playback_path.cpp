// GDI paths: collected in painter coordinates between BEGINPATH and ENDPATH,
// then filled, stroked or made the clip.

#include "emf/player/emf_playback.h"

#include <QPainterPathStroker>

namespace orvix::emf {

namespace {

// A path may not grow past this many elements: enough for any real picture,
// small enough that a hostile one cannot exhaust memory.
constexpr int kMaxPathElements = 4'000'000;

}  // namespace

void TEmfPlayback::AddToPath(const QPainterPath& shape, bool continueFigure, bool closed) {
  if (FPath.elementCount() + shape.elementCount() > kMaxPathElements) return;
  if (continueFigure && FFigureOpen && shape.elementCount() > 0) {
    // Join the shape to the open figure: its leading move becomes a line.
    FPath.lineTo(shape.elementAt(0).x, shape.elementAt(0).y);
    for (int i = 1; i < shape.elementCount(); ++i) {
      const QPainterPath::Element e = shape.elementAt(i);
      if (e.type == QPainterPath::CurveToElement && i + 2 < shape.elementCount()) {
        FPath.cubicTo(e, shape.elementAt(i + 1), shape.elementAt(i + 2));
        i += 2;
      } else if (e.type == QPainterPath::MoveToElement) {
        FPath.moveTo(e);
      } else {
        FPath.lineTo(e);
      }
    }
  } else {
    FPath.addPath(shape);
  }
  FFigureOpen = !closed && shape.elementCount() > 0;
}

void TEmfPlayback::PathOp(const TEmfOp& op) {
  switch (op.Type) {
    case rec::BeginPath:
      FInPath = true;
      FFigureOpen = false;
      FPath = {};
      break;
    case rec::EndPath: FInPath = false; break;
    case rec::AbortPath:
      FInPath = false;
      FPath = {};
      break;
    case rec::CloseFigure:
      if (FInPath) FPath.closeSubpath();
      FFigureOpen = false;
      break;
    case rec::FillPath:
    case rec::StrokePath:
    case rec::StrokeAndFillPath:
      if (FInPath) break;  // GDI refuses to use an open path
      DrawShape(FPath, op.Type != rec::StrokePath, op.Type != rec::FillPath);
      FPath = {};
      break;
    case rec::WidenPath:
      if (!FInPath && PreparePen()) {
        QPainterPathStroker stroker(FPaint.Pen());
        stroker.setWidth(std::max<qreal>(FPaint.Pen().widthF(), 1));
        FPath = stroker.createStroke(FPath);
      }
      break;
    case rec::SelectClipPath:
      if (FInPath) break;
      CombineClip(PathRegion(FPath), std::uint32_t(Ints(op)[0]));
      FPath = {};
      break;
    default: break;  // FLATTENPATH: curves are flattened when drawn
  }
}

}  // namespace orvix::emf
