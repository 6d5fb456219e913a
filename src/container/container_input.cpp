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

void TCustomContainer::HandleFailure(std::exception_ptr Error) {
  if (TNestedLoop* loop = TNestedLoop::Current())
    loop->Fail(std::move(Error));
  else
    ReportException(Error);
}

TCursor TCustomContainer::GetModeCursor(TShiftState Shift, int X, int Y) {
  return ActiveMode() ? ActiveMode()->GetCursor(Shift, X, Y) : crArrow;
}

void TCustomContainer::SetScreenCursor(TCursor Cursor) { FCursor.Set(*viewport(), Cursor); }

void TCustomContainer::UpdateCursor() {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  SetScreenCursor(GetModeCursor(LiveShiftState(), p.x(), p.y()));
}

void TCustomContainer::ProcessMouseMove(TShiftState Shift, int X, int Y) {
  DoCursorPosChange(ScreenToFlat({X, Y}));
  if (FTracker->Active()) FTracker->MouseMove(X, Y);
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseMove(Shift, X, Y); });
  UpdateCursor();
  if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
}

void TCustomContainer::SyntheticMouseMove() {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  ProcessMouseMove(0, p.x(), p.y());
}

void TCustomContainer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FTracker->PressConsumed = false;
  if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
  LastPressPoint = {X, Y};
  // Keys go to the map after a click on it.
  if (QWidget* form = window(); form && form != this) form->activateWindow();
  setFocus(Qt::MouseFocusReason);
  if (FTracker->Active() && Button == TMouseButton::mbLeft) return FTracker->LeftPress(X, Y, Shift & ssDouble);
  if (!FTracker->Active()) {
    bool handled = false;
    FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseDown(Button, Shift, X, Y, handled); });
    if (handled) return;
  }
  if (Button == TMouseButton::mbRight) {
    FPopupPoint = {X, Y};
    DoContextPopup();
  } else if (Button == TMouseButton::mbMiddle) {
    DragPan(true, TMouseButton::mbMiddle);
  }
}

void TCustomContainer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FTracker->Active() && Button == TMouseButton::mbLeft) FTracker->LeftRelease(X, Y);
  bool handled = false;
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseUp(Button, Shift, X, Y, handled); });
  if (!handled && Button != TMouseButton::mbRight && OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
}

void TCustomContainer::KeyDown(int& Key, TShiftState Shift) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyDown(Key, Shift); });
  if (OnKeyDown) OnKeyDown(*this, Key, Shift);
  if (Key != 0 && NavigationKey(Key, Shift)) Key = 0;
}

void TCustomContainer::KeyUp(int& Key, TShiftState Shift) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyUp(Key, Shift); });
  if (OnKeyUp) OnKeyUp(*this, Key, Shift);
}

void TCustomContainer::KeyPress(QChar& Key) {
  FModes.ForKeys([&](TContainerModeHandler& h) { h.KeyPress(Key); });
  if (OnKeyPress) OnKeyPress(*this, Key);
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
  const auto reset = qScopeGuard([this] {
    ContextPopupGuard = false;
    FPopupShown = false;
  });
  if (!PopupMenu) return DragPan(true, TMouseButton::mbRight);
  FPopupShown = true;
  if (ActiveMode()) {
    bool handled = false;
    ActiveMode()->ContextPopup(FPopupPoint.X, FPopupPoint.Y, PopupMenu, handled);
    if (handled) return;
  }
  PopupMenu->exec(viewport()->mapToGlobal(QPoint(FPopupPoint.X + 10, FPopupPoint.Y + 10)));
  DoContextPopupClosed();
  if (ActiveMode()) ActiveMode()->ContextPopupClosed();
}

bool TCustomContainer::ModeHandlesMessage(QEvent* Event) {
  if (!ActiveMode()) return false;
  bool handled = false;
  ActiveMode()->HandleMessage(Event, handled);
  return handled;
}

bool TCustomContainer::viewportEvent(QEvent* Event) {
  // No exception may cross Qt's event delivery.
  try {
    if (ModeHandlesMessage(Event) || FRouter->RouteViewportEvent(Event)) return true;
    return QAbstractScrollArea::viewportEvent(Event);
  } catch (...) {
    HandleFailure(std::current_exception());
    return true;
  }
}

bool TCustomContainer::event(QEvent* Event) {
  // Events of the control itself (keys, focus, enabling) reach the active
  // mode as well; those of the client area come through viewportEvent.
  try {
    if (ModeHandlesMessage(Event) || FRouter->RouteControlEvent(Event)) return true;
    return QAbstractScrollArea::event(Event);
  } catch (...) {
    HandleFailure(std::current_exception());
    return true;
  }
}

}  // namespace orvix
