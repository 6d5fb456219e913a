#pragma once
// Moving a picture inside its own bitmap without a second copy of it.

#include <QImage>

namespace orvix {

// Moves the pixels of a 32-bit Image by (DX, DY); the uncovered strip keeps
// stale pixels for the caller to redraw. Other formats go through a copy.
void ShiftImageInPlace(QImage& image, int dx, int dy);

}  // namespace orvix
