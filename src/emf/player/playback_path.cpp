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
  if (path_.elementCount() + shape.elementCount() > kMaxPathElements) return;
  if (continueFigure && figureOpen_ && shape.elementCount() > 0) {
    // Join the shape to the open figure: its leading move becomes a line.
    path_.lineTo(shape.elementAt(0).x, shape.elementAt(0).y);
    for (int i = 1; i < shape.elementCount(); ++i) {
      const QPainterPath::Element e = shape.elementAt(i);
      if (e.type == QPainterPath::CurveToElement && i + 2 < shape.elementCount()) {
        path_.cubicTo(e, shape.elementAt(i + 1), shape.elementAt(i + 2));
        i += 2;
      } else if (e.type == QPainterPath::MoveToElement) {
        path_.moveTo(e);
      } else {
        path_.lineTo(e);
      }
    }
  } else {
    path_.addPath(shape);
  }
  figureOpen_ = !closed && shape.elementCount() > 0;
}

void TEmfPlayback::PathOp(const TEmfOp& op) {
  switch (op.Type) {
    case rec::BeginPath:
      inPath_ = true;
      figureOpen_ = false;
      path_ = {};
      break;
    case rec::EndPath: inPath_ = false; break;
    case rec::AbortPath:
      inPath_ = false;
      path_ = {};
      break;
    case rec::CloseFigure:
      if (inPath_) path_.closeSubpath();
      figureOpen_ = false;
      break;
    case rec::FillPath:
    case rec::StrokePath:
    case rec::StrokeAndFillPath:
      if (inPath_) break;  // GDI refuses to use an open path
      DrawShape(path_, op.Type != rec::StrokePath, op.Type != rec::FillPath);
      path_ = {};
      break;
    case rec::WidenPath:
      if (!inPath_ && PreparePen()) {
        QPainterPathStroker stroker(pen_);
        stroker.setWidth(std::max<qreal>(pen_.widthF(), 1));
        path_ = stroker.createStroke(path_);
      }
      break;
    case rec::SelectClipPath:
      if (inPath_) break;
      CombineClip(PathRegion(path_), std::uint32_t(Ints(op)[0]));
      path_ = {};
      break;
    default: break;  // FLATTENPATH: curves are flattened when drawn
  }
}

}  // namespace orvix::emf
