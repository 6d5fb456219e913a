/*
 * Runs a drag as a nested event loop: the content picture is redrawn displaced on each mouse move,
 * and the release of the starting button ends the loop and hands the last offset to the container.
 * The dragging flag, mouse grab and cursor are put back by a scope guard, also when an exception
 * leaves the loop.
 */
#include "container/drag_pan.h"

#include <optional>

#include <QEvent>
#include <QMouseEvent>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/input_router.h"
#include "container/nested_loop.h"
#include "container/tracker.h"

namespace orvix {

void TDragPan::Run(bool force, TMouseButton button) {
  TCustomContainer& c = FContainer;
  // Without Force a left drag needs the button still down, because the loop ends on its release.
  if (button == TMouseButton::mbLeft && !force && !(c.HeldButtons() & Qt::LeftButton)) return;
  const TCursor oldCursor = c.CurrentCursor();
  c.SetScreenCursor(crPanning);
  // What moves with the pointer: the picture with the figure being tracked.
  std::optional<QImage> picture = c.GetContentBitmap();
  // QImage shares its pixels until written to, so painting the trackings here detaches the copy
  // and leaves the content bitmap clean.
  if (c.Tracker().HasDrawing()) c.DrawTrackings(*picture);
  const TPoint start = c.LastPressPoint;
  TPoint offset{0, 0};
  c.FDragging = true;
  c.viewport()->grabMouse();
  // The guard runs at the end of Run, so the container still counts as dragging during
  // FinishDragPan.
  const auto restore = qScopeGuard([&c, oldCursor] {
    c.FDragging = false;
    c.viewport()->releaseMouse();
    c.SetScreenCursor(oldCursor);
    c.EndPresentation();
  });
  TNestedLoop loop([&](QObject*, QEvent* event) {
    c.NoteInput(event);
    switch (event->type()) {
      case QEvent::MouseMove: {
        const TPoint at = c.MouseClientPos();
        // Press point minus pointer: pressed at x 100 and now at 130 gives -30, which DrawShifted
        // shows as 30 pixels to the right.
        offset = {start.X - at.X, start.Y - at.Y};
        c.DrawShifted(*picture, offset);
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (TInputRouter::IsRoutedButton(static_cast<QMouseEvent*>(event)->button()) &&
            TInputRouter::ButtonOf(static_cast<QMouseEvent*>(event)->button()) == button)
          loop.Quit();
        return true;
      case QEvent::ShortcutOverride:
        // Accepting the override makes Qt send the key as an ordinary press instead of firing a
        // shortcut; the default branch then discards it.
        event->accept();
        return true;
      default:
        // Every other input is discarded while the picture moves.
        return event->isInputEvent();
    }
  });
  loop.Run();
  // The content is shifted in place once nothing else shares it.
  picture.reset();
  c.FinishDragPan(offset, c.IsTracking());
}

}  // namespace orvix
