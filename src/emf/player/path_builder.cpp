// GDI paths collected in painter coordinates.

#include "emf/player/path_builder.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <iterator>
#include <utility>

namespace orvix::emf {

namespace {

// A path may not grow past this many elements: enough for any real picture,
// small enough that a hostile one cannot exhaust memory.
constexpr int kMaxPathElements = 4'000'000;

}  // namespace

// An empty path counts as glyphs only. The first other shape ends that, and only another Begin
// restores it.
void TPathBuilder::Begin() {
  FRecording = true;
  FFigureOpen = false;
  FPath = {};
  FOnlyGlyphs = true;
  FGlyphs.clear();
}

void TPathBuilder::Abort() {
  FRecording = false;
  FPath = {};
  FGlyphs.clear();
}

void TPathBuilder::CloseFigure() {
  if (FRecording) FPath.closeSubpath();
  FFigureOpen = false;
}

void TPathBuilder::MoveTo(QPointF at) {
  FPath.moveTo(at);
  FFigureOpen = true;
  NotOnlyGlyphs();
}

// With a figure open, `from` is ignored and the line runs on from the path's own end.
void TPathBuilder::LineTo(QPointF from, QPointF to) {
  if (!FFigureOpen) MoveTo(from);
  FPath.lineTo(to);
  NotOnlyGlyphs();
}

void TPathBuilder::NotOnlyGlyphs() {
  FOnlyGlyphs = false;
  FGlyphs.clear();
}

void TPathBuilder::AddGlyphs(const QPainterPath& outline, std::vector<TGlyph> glyphs) {
  // An outline that would pass the limit is dropped whole, leaving path, glyph list and open
  // figure as they were.
  if (FPath.elementCount() + outline.elementCount() > kMaxPathElements) return;
  FPath.addPath(outline);
  FFigureOpen = false;
  // Without its glyphs this outline would be missing from the list, which must account for the
  // whole path or be empty.
  if (glyphs.empty() && !outline.isEmpty()) NotOnlyGlyphs();
  if (!FOnlyGlyphs) return;
  if (FGlyphs.empty()) FGlyphsThread = std::this_thread::get_id();
  // Glyphs from a second thread void the list, but their outline stays in the path.
  if (FGlyphsThread != std::this_thread::get_id()) return NotOnlyGlyphs();
  FGlyphs.insert(FGlyphs.end(), std::make_move_iterator(glyphs.begin()), std::make_move_iterator(glyphs.end()));
}

const std::vector<TPathBuilder::TGlyph>& TPathBuilder::Glyphs() const {
  static const std::vector<TGlyph> none;
  return FGlyphsThread == std::this_thread::get_id() ? FGlyphs : none;
}

void TPathBuilder::Add(const QPainterPath& shape, bool continueFigure, bool closed) {
  if (FPath.elementCount() + shape.elementCount() > kMaxPathElements) return;
  NotOnlyGlyphs();
  if (continueFigure && FFigureOpen && shape.elementCount() > 0) {
    // Join the shape to the open figure: its leading move becomes a line.
    FPath.lineTo(shape.elementAt(0).x, shape.elementAt(0).y);
    for (int i = 1; i < shape.elementCount(); ++i) {
      const QPainterPath::Element e = shape.elementAt(i);
      // A curve takes three elements, two control points and the end: one at index 1 uses 1 to 3,
      // and the loop goes on at 4.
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
  // An empty shape also leaves no figure open, so a following LineTo starts a new one.
  FFigureOpen = !closed && shape.elementCount() > 0;
}

void TPathBuilder::Widen(const QPen& pen) {
  NotOnlyGlyphs();
  QPainterPathStroker stroker(pen);
  // Thinner pens, zero width included, are widened as if 1 wide.
  stroker.setWidth(std::max<qreal>(pen.widthF(), 1));
  FPath = stroker.createStroke(FPath);
}

// Read Glyphs() before this call, which empties the list.
QPainterPath TPathBuilder::Take() {
  FGlyphs.clear();
  FOnlyGlyphs = false;
  return std::exchange(FPath, QPainterPath());
}

}  // namespace orvix::emf
