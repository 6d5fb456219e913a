// Input routing: every press, move, release, key and wheel turn goes to the
// active mode, then to the listening ones, then to the control's defaults.
#include <QCursor>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/input_router.h"
#include "container/tracker.h"
#include "container/nested_loop.h"
#include "container/refresher.h"
#include "container/sized_cursor.h"

namespace orvix {
namespace {

// Set while any container handles a right press, so that it never nests.
bool ContextPopupGuard = false;

}  // namespace

// Called from the catch blocks of viewportEvent and event. While a nested loop runs, the error
// goes to that loop instead of being reported here.
void TCustomContainer::HandleFailure(std::exception_ptr error) {
  if (TNestedLoop* loop = TNestedLoop::Current())
    loop->Fail(std::move(error));
  else
    ReportException(error);
}

TCursor TCustomContainer::GetModeCursor(TShiftState shift, int x, int y) {
  return ActiveMode() ? ActiveMode()->GetCursor(shift, x, y) : crArrow;
}

void TCustomContainer::SetScreenCursor(TCursor cursor) { FCursor.Set(*viewport(), cursor); }

// Asks for the pointer's present position rather than taking an event's, so it can be called when
// no mouse event is at hand.
void TCustomContainer::UpdateCursor() {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  SetScreenCursor(GetModeCursor(LiveShiftState(), p.x(), p.y()));
}

// The cursor is worked out after the tracker and the modes have seen the move, so it reflects any
// state they changed. The owner's event comes last.
void TCustomContainer::ProcessMouseMove(TShiftState shift, int x, int y) {
  DoCursorPosChange(ScreenToFlat({x, y}));
  if (FTracker->Active()) FTracker->MouseMove(x, y);
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseMove(shift, x, y); });
  UpdateCursor();
  if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

// Replays a move at the pointer's present position with an empty shift state, so handlers see no
// buttons or modifier keys as held.
void TCustomContainer::SyntheticMouseMove() {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  ProcessMouseMove(0, p.x(), p.y());
}

void TCustomContainer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FTracker->PressConsumed = false;
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
  // Must be set before the press is passed on: DragPan measures its offset from this point. A
  // press at (100, 80) and a pointer now at (130, 80) give the offset (-30, 0).
  LastPressPoint = {x, y};
  // Keys go to the map after a click on it.
  if (QWidget* form = window(); form && form != this) form->activateWindow();
  setFocus(Qt::MouseFocusReason);
  // During tracking a left press belongs to the tracker alone; the modes never receive it.
  if (FTracker->Active() && button == TMouseButton::mbLeft) return FTracker->LeftPress(x, y, shift & ssDouble);
  // While tracking, the modes are not offered other buttons either, but the right and middle
  // defaults below still work.
  if (!FTracker->Active()) {
    bool handled = false;
    FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseDown(button, shift, x, y, handled); });
    if (handled) return;
  }
  if (button == TMouseButton::mbRight) {
    FPopupPoint = {x, y};
    DoContextPopup();
  } else if (button == TMouseButton::mbMiddle) {
    DragPan(true, TMouseButton::mbMiddle);
  }
}

// Unlike a press, a release reaches the modes even during tracking, after the tracker has had it.
// The owner's event is withheld for the right button and for releases a mode has handled.
void TCustomContainer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FTracker->Active() && button == TMouseButton::mbLeft) FTracker->LeftRelease(x, y);
  bool handled = false;
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseUp(button, shift, x, y, handled); });
  if (!handled && button != TMouseButton::mbRight && OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

// A key of 0 means consumed: a mode or the owner's handler can zero it to keep the navigation keys
// from acting, and it is zeroed here once navigation has used it.
void TCustomContainer::KeyDown(int& key, TShiftState shift) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyDown(key, shift); });
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  if (key != 0 && NavigationKey(key, shift)) key = 0;
}

void TCustomContainer::KeyUp(int& key, TShiftState shift) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyUp(key, shift); });
  if (OnKeyUp) OnKeyUp(*this, key, shift);
}

void TCustomContainer::KeyPress(QChar& key) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyPress(key); });
  if (OnKeyPress) OnKeyPress(*this, key);
}

void TCustomContainer::MouseEnter() {
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseEnter(); });
}

void TCustomContainer::MouseLeave() {
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseLeave(); });
}

void TCustomContainer::DoContextPopup() {
  if (ContextPopupGuard) return;
  ContextPopupGuard = true;
  // Runs on each exit below, early returns and exceptions included; a guard left set would block
  // right presses in all containers.
  const auto reset = qScopeGuard([this] {
    ContextPopupGuard = false;
    FPopupShown = false;
  });
  // Without a menu the right button drags the picture, and FPopupShown stays false.
  if (!PopupMenu) return DragPan(true, TMouseButton::mbRight);
  FPopupShown = true;
  if (ActiveMode()) {
    bool handled = false;
    ActiveMode()->ContextPopup(FPopupPoint.X, FPopupPoint.Y, PopupMenu, handled);
    // A mode that handles the popup itself also skips the two closing notifications below.
    if (handled) return;
  }
  // exec returns once the menu has closed, which is why the closing notifications can follow
  // directly. The menu opens 10 pixels right of and below the press: (100, 50) becomes (110, 60).
  PopupMenu->exec(viewport()->mapToGlobal(QPoint(FPopupPoint.X + 10, FPopupPoint.Y + 10)));
  DoContextPopupClosed();
  if (ActiveMode()) ActiveMode()->ContextPopupClosed();
}

bool TCustomContainer::ModeHandlesMessage(QEvent* event) {
  if (!ActiveMode()) return false;
  bool handled = false;
  ActiveMode()->HandleMessage(event, handled);
  return handled;
}

bool TCustomContainer::viewportEvent(QEvent* event) {
  // No exception may cross Qt's event delivery.
  try {
    // The order matters: an event the mode handles reaches neither the router nor Qt's default
    // processing.
    if (ModeHandlesMessage(event) || FRouter->RouteViewportEvent(event)) return true;
    return QAbstractScrollArea::viewportEvent(event);
  } catch (...) {
    HandleFailure(std::current_exception());
    // After a failure the event counts as handled, so Qt does not process it further.
    return true;
  }
}

bool TCustomContainer::event(QEvent* event) {
  // Events of the control itself (keys, focus, enabling) reach the active
  // mode as well; those of the client area come through viewportEvent.
  try {
    if (ModeHandlesMessage(event) || FRouter->RouteControlEvent(event)) return true;
    return QAbstractScrollArea::event(event);
  } catch (...) {
    HandleFailure(std::current_exception());
    return true;
  }
}

}  // namespace orvix
