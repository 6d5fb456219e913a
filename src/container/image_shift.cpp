/*
 * Shifts 32-bit pictures with overlapping memory moves, first the rows and then the pixels within
 * each row, and hands other depths to a painter.
 */
#include "container/image_shift.h"

#include <cstdlib>
#include <cstring>

#include <QPainter>

namespace orvix {

void ShiftImageInPlace(QImage& Image, int DX, int DY) {
  const int w = Image.width(), h = Image.height();
  if ((DX == 0 && DY == 0) || w == 0 || h == 0) return;
  if (std::abs(DX) >= w || std::abs(DY) >= h) return;  // nothing of the old picture stays
  if (Image.depth() != 32) {
    // The deep copy keeps the source apart from the bitmap being painted; Source mode replaces old
    // pixels instead of blending with them.
    const QImage old = Image.copy();
    QPainter p(&Image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(DX, DY, old);
    return;
  }
  const qsizetype line = Image.bytesPerLine();
  uchar* bits = Image.bits();
  if (DY != 0) {
    // Whole scan lines move in one block; memmove copes with the overlap.
    const int rows = h - std::abs(DY);
    uchar* from = bits + (DY > 0 ? 0 : qsizetype(-DY) * line);
    uchar* to = bits + (DY > 0 ? qsizetype(DY) * line : 0);
    std::memmove(to, from, size_t(rows) * size_t(line));
  }
  if (DX != 0) {
    // Four bytes per pixel: width 10 and DX 3 keep 7 pixels, 28 bytes, in each row.
    const size_t keep = size_t(w - std::abs(DX)) * 4;
    for (int y = 0; y < h; ++y) {
      uchar* row = bits + qsizetype(y) * line;
      if (DX > 0)
        std::memmove(row + size_t(DX) * 4, row, keep);
      else
        std::memmove(row, row + size_t(-DX) * 4, keep);
    }
  }
}

}  // namespace orvix
