#pragma once
// What a container's content pass holds between its time slices: the content
// bitmap, the per-paint overlay copy, a picture shown instead of them while
// animating or dragging, the part still to draw and how far the pass came.

#include <optional>

#include <QImage>

#include "geometry/flat_types.h"

namespace orvix {

// Content bitmaps grow in steps of this many pixels.
inline constexpr int kBufferStep = 64;

struct TContentState {
  QImage Content;
  QImage Overlay;
  bool OverlayPrepared = false;
  std::optional<QImage> Presented;
  TPoint PresentedOffset{0, 0};
  TRect DirtyRect = EmptyPixelRect;
  // A second strip to redraw once the pending one is drawn.
  TRect QueuedDirty = EmptyPixelRect;
  bool EraseOnRedraw = false;
  bool Started = false;
  bool Complete = false;
};

}  // namespace orvix
