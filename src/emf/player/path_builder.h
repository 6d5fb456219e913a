#pragma once
// The GDI path that shapes join between BEGINPATH and ENDPATH.

#include <QPainterPath>
#include <QPen>
#include <QPointF>

namespace orvix::emf {

// Collects shapes into one path, in painter coordinates, as GDI's path
// bracket does: figures are joined or closed as the records say.
class TPathBuilder {
 public:
  // Between BEGINPATH and ENDPATH: shapes go into the path, not onto the painter.
  bool Recording() const { return FRecording; }

  void Begin();
  void End() { FRecording = false; }
  void Abort();
  void CloseFigure();
  // The current position moves to `at` and starts a figure there.
  void MoveTo(QPointF at);
  // A line from the current position `from`, starting a figure there when none is open.
  void LineTo(QPointF from, QPointF to);
  // Adds a shape. `continueFigure` joins it to the open figure; `closed`
  // says the shape ends its figure (polygons, boxes).
  void Add(const QPainterPath& shape, bool continueFigure, bool closed = false);
  // The path outlined by `pen`, as WIDENPATH makes it.
  void Widen(const QPen& pen);
  // The finished path, which drawing or clipping uses up.
  QPainterPath Take();

 private:
  bool FRecording = false;
  bool FFigureOpen = false;
  QPainterPath FPath;
};

}  // namespace orvix::emf
