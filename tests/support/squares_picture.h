#pragma once
// A dense picture for drawing tests: many small outlined squares scattered
// over the whole frame, brush and pen changing every `colourEvery` squares.

#include <cstdint>
#include <vector>

#include "emf/writer/emf_writer.h"

namespace orvix::test {

inline std::vector<uint8_t> SquaresPicture(int count, int seed, int colourEvery) {
  emf::TEmfWriter w({});
  for (int i = 0; i < count; ++i) {
    if (i % colourEvery == 0) {
      const auto c = uint8_t((i / colourEvery * 37 + seed) % 256);
      w.SelectObject(w.CreateSolidBrush({c, uint8_t(255 - c), 128}));
      w.SelectObject(w.CreatePen(emf::TEmfPenStyle::Solid, 3, {0, 0, uint8_t(c / 2)}));
    }
    const int x = int((i * 7919LL + seed) % 990), y = int((i * 104729LL + seed) % 990);
    w.Rectangle({x, y, x + 12, y + 9});
  }
  return w.Finish();
}

}  // namespace orvix::test
