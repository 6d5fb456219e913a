// Dragging the picture and the frame zooms of the zoom modes.
#include <optional>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/input_router.h"
#include "container/nested_loop.h"

namespace orvix {

void TCustomContainer::DragPan(bool Force, TMouseButton Button) {
  if (Button == TMouseButton::mbLeft && !Force && !(FMouseButtons & Qt::LeftButton)) return;
  const TCursor oldCursor = FCursor;
  SetScreenCursor(crPanning);
  // What moves with the pointer: the picture with the figure being tracked.
  std::optional<QImage> picture = GetContentBitmap();
  if (FIsTracking || !ExtraTracks.empty()) DrawTrackings(*picture);
  const TPoint start = LastPressPoint;
  TPoint offset{0, 0};
  FDragging = true;
  viewport()->grabMouse();
  const auto restore = qScopeGuard([this, oldCursor] {
    FDragging = false;
    viewport()->releaseMouse();
    SetScreenCursor(oldCursor);
    EndPresentation();
  });
  TNestedLoop loop([&](QObject*, QEvent* Event) {
    NoteInput(Event);
    switch (Event->type()) {
      case QEvent::MouseMove:
        offset = {start.X - FMousePos.X, start.Y - FMousePos.Y};
        DrawShifted(*picture, offset);
        return true;
      case QEvent::MouseButtonRelease:
        if (TInputRouter::IsRoutedButton(static_cast<QMouseEvent*>(Event)->button()) &&
            TInputRouter::ButtonOf(static_cast<QMouseEvent*>(Event)->button()) == Button)
          loop.Quit();
        return true;
      case QEvent::ShortcutOverride:
        Event->accept();
        return true;
      default:
        // Every other input is discarded while the picture moves.
        return Event->isInputEvent();
    }
  });
  loop.Run();
  // The content is shifted in place once nothing else shares it.
  picture.reset();
  FinishDragPan(offset, FIsTracking);
}

void TCustomContainer::ZoomByFrame(TCursor Cursor, void (TCustomContainer::*ToFrame)(const TFlatRect&),
                                   void (TCustomContainer::*Step)(std::optional<TPoint>, TZoomMode, bool)) {
  try {
    TFlatRect frame;
    {
      const auto restore = qScopeGuard([this, cursor = FCursor] { SetScreenCursor(cursor); });
      SetScreenCursor(Cursor);
      frame = TrackFrame(ClientWidth(), ClientHeight());
    }
    (this->*ToFrame)(frame);
  } catch (...) {
    // A click, Esc or a failed frame zooms one step at the pointer.
    try {
      (this->*Step)(FMousePos, TZoomMode::zmAnimated, false);
    } catch (...) {
      viewport()->update();
      throw;
    }
  }
}

void TCustomContainer::ZoomInByFrame() {
  // At the largest scale a press does nothing at all.
  if (!CanScaleBy(1.001)) return;
  ZoomByFrame(crZoomIn, &TCustomContainer::ZoomInToFrame, &TCustomContainer::ZoomInStep);
}

void TCustomContainer::ZoomOutByFrame() {
  if (!CanScaleBy(0.999)) return;
  ZoomByFrame(crZoomOut, &TCustomContainer::ZoomOutToFrame, &TCustomContainer::ZoomOutStep);
}

}  // namespace orvix
