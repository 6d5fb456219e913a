#pragma once
// Cursors at the size the screen shows them: a picture cursor drawn for one
// pixel per logical pixel is enlarged to the screen's pixel ratio, so that
// it keeps its logical size on a high-density screen, and its hot spot is
// enlarged with it.

#include <QCursor>

namespace orvix {

// Shapes of the platform and pictures already dense enough stay as they are.
QCursor SizedCursor(const QCursor& Cursor, qreal Ratio);

}  // namespace orvix
