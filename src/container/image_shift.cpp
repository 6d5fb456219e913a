/*
 * Shifts pixels within one image, rows first and then columns, using overlap-tolerant block moves
 * for 32-bit formats and a painted copy for the rest.
 */
#include "container/image_shift.h"

#include <cstdlib>
#include <cstring>

#include <QPainter>

namespace orvix {

void ShiftImageInPlace(QImage& image, int dx, int dy) {
  const int w = image.width(), h = image.height();
  if ((dx == 0 && dy == 0) || w == 0 || h == 0) return;
  if (std::abs(dx) >= w || std::abs(dy) >= h) return;  // nothing of the old picture stays
  if (image.depth() != 32) {
    const QImage old = image.copy();
    QPainter p(&image);
    // Source mode overwrites the target, alpha included; the default would blend translucent
    // pixels over the old ones.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dx, dy, old);
    return;
  }
  const qsizetype line = image.bytesPerLine();
  // Calling bits() detaches a shared image, which costs a full copy, so callers should drop other
  // references first.
  uchar* bits = image.bits();
  if (dy != 0) {
    // Whole scan lines move in one block; memmove copes with the overlap.
    const int rows = h - std::abs(dy);
    // With 10 rows and dy 3, rows 0 to 6 land on 3 to 9; with dy -3, rows 3 to 9 land on 0 to 6.
    uchar* from = bits + (dy > 0 ? 0 : qsizetype(-dy) * line);
    uchar* to = bits + (dy > 0 ? qsizetype(dy) * line : 0);
    std::memmove(to, from, size_t(rows) * size_t(line));
  }
  if (dx != 0) {
    const size_t keep = size_t(w - std::abs(dx)) * 4;
    for (int y = 0; y < h; ++y) {
      uchar* row = bits + qsizetype(y) * line;
      if (dx > 0)
        std::memmove(row + size_t(dx) * 4, row, keep);
      else
        std::memmove(row, row + size_t(-dx) * 4, keep);
    }
  }
}

}  // namespace orvix
