/*
 * Lets the user draw a frame and zooms the container to it, treating an exception from either step
 * as the cue for a single animated zoom step.
 */
#include "container/frame_zoom.h"

#include <QScopeGuard>

#include "container/custom_container.h"

namespace orvix {

void TFrameZoom::Run() {
  TCustomContainer& c = FContainer;
  const bool in = FDirection == TFrameZoomDirection::fzIn;
  // A factor barely off 1 asks whether any room is left in this direction.
  if (!c.CanScaleBy(in ? 1.001 : 0.999)) return;
  try {
    TFlatRect frame;
    {
      // The inner block restores the cursor before the zoom or the fallback starts.
      const auto restore = qScopeGuard([&c, cursor = c.CurrentCursor()] { c.SetScreenCursor(cursor); });
      c.SetScreenCursor(in ? crZoomIn : crZoomOut);
      frame = c.TrackFrame(c.ClientWidth(), c.ClientHeight());
    }
    in ? c.ZoomInToFrame(frame) : c.ZoomOutToFrame(frame);
  } catch (...) {
    // A click, Esc or a failed frame zooms one step at the pointer.
    try {
      if (in)
        c.ZoomInStep(c.MouseClientPos(), TZoomMode::zmAnimated, false);
      else
        c.ZoomOutStep(c.MouseClientPos(), TZoomMode::zmAnimated, false);
    } catch (...) {
      c.viewport()->update();
      throw;
    }
  }
}

}  // namespace orvix
