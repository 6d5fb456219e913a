#pragma once
// The GDI path that shapes join between BEGINPATH and ENDPATH.

#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <thread>
#include <vector>

namespace orvix::emf {

// Collects shapes into one path, in painter coordinates, as GDI's path
// bracket does: figures are joined or closed as the records say.
class TPathBuilder {
 public:
  // A glyph whose outline is in the path: the shared outline of glyph
  // `Index` of `Font` (kept by TFontCache at its shared size) mapped by `ToPath`.
  struct TGlyph {
    QRawFont Font;
    QString FontKey;  // names the font in the shared outlines
    quint32 Index = 0;
    QTransform ToPath;
  };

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
  // Adds the outlines of `glyphs`, which `outline` holds together, as a
  // closed shape.
  void AddGlyphs(const QPainterPath& outline, std::vector<TGlyph> glyphs);
  // The glyphs whose outlines make up the whole path; empty when anything
  // else is in it too, or when they were added on another thread (their
  // fonts belong to the thread that made them).
  const std::vector<TGlyph>& Glyphs() const;
  // The path outlined by `pen`, as WIDENPATH makes it.
  void Widen(const QPen& pen);
  // The finished path, which drawing or clipping uses up.
  QPainterPath Take();

 private:
  void NotOnlyGlyphs();

  bool FRecording = false;
  bool FFigureOpen = false;
  bool FOnlyGlyphs = true;
  QPainterPath FPath;
  std::vector<TGlyph> FGlyphs;
  std::thread::id FGlyphsThread;
};

}  // namespace orvix::emf
