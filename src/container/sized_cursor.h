#pragma once
// Cursors at the size the screen shows them: a picture cursor drawn for one
// pixel per logical pixel is enlarged to the screen's pixel ratio, so that
// it keeps its logical size on a high-density screen, and its hot spot is
// enlarged with it.

#include <utility>

#include <QCursor>

#include "ui/cursor_catalogue.h"

class QWidget;

namespace orvix {

// Shapes of the platform and pictures already dense enough stay as they are.
QCursor SizedCursor(const QCursor& cursor, qreal ratio);

// The catalogue cursor a widget shows, sized for the widget's screen.
class TScreenCursor {
public:
  void Set(QWidget& widget, TCursor cursor);
  // The cursor Set set last.
  TCursor Current() const { return FCursor; }

private:
  TCursor FCursor = crArrow;
  // The last cursor set, at the size of the screen it was set on.
  std::pair<TCursor, QCursor> FSized{0, QCursor()};
  qreal FRatio = 0;  // 0: none set yet
};

}  // namespace orvix
