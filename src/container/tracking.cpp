// Tracking: entering a figure with the mouse in a modal loop. The loop's
// filter takes the keys and the right button; presses, moves and releases
// of the left button reach the container as usual and add points there.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/nested_loop.h"
#include "container/silent_abort.h"
#include "container/track_commands.h"

namespace orvix {
// Runs one tracking to its end before returning. The points are not cleared on the way out, so the
// caller can read the entered figure from FTrackState.
void TCustomContainer::TrackShape(TTrackKind Kind, int Param) {
  // A running tracking keeps its kind: refuse before touching anything.
  if (FIsTracking) throw ESilentAbort();
  QWidget* focused = QApplication::focusWidget();
  setFocus(Qt::OtherFocusReason);
  FTrackState->Kind = Kind;
  TrackCommandCode = TTrackCommand::tcNone;
  // The rubber band is drawn over a finished picture.
  FinishRendering();
  viewport()->repaint();
  FTrackState->Clear();
  FTrackState->Current = EmptyFlatPoint;
  FTrackParam = Param;
  viewport()->grabMouse();
  FIsTracking = true;
  // Created after the grab and the flag so that it undoes both, on a normal return as well as when
  // an abort exception passes through.
  const auto cleanUp = qScopeGuard([this, focused] {
    FBarPress.End();
    FIsTracking = false;
    // Marks a press that is still held as used up; a tracking started during it would otherwise
    // take it as its first point.
    PressConsumed = true;
    viewport()->releaseMouse();
    viewport()->repaint();
    if (focused && focused != this) focused->setFocus(Qt::OtherFocusReason);
  });
  // Started from the handling of a press that is still held: it is the
  // first point.
  if ((FMouseButtons & Qt::LeftButton) && !PressConsumed) {
    TFlatPoint p = ScreenToFlat(LastPressPoint);
    MoveTrackPoint(FTrackState->Current, p);
    FTrackState->Current = p;
    bool more = true;
    AddTrackPoint(p, more);
    if (!more) FIsTracking = false;
  }
  // If the first point already completed the figure, the flag is false and no loop is started.
  if (FIsTracking) RunTrackLoop();
}

void TCustomContainer::RunTrackLoop() {
  TNestedLoop loop([this](QObject* Watched, QEvent* Event) { return TrackLoopFilter(Watched, Event); });
  // The loop lives in this stack frame. The guard puts the earlier pointer back even on an
  // exception, so StopTracking cannot reach a loop that is gone.
  TNestedLoop* outer = FTrackLoop;
  FTrackLoop = &loop;
  const auto reset = qScopeGuard([this, outer] { FTrackLoop = outer; });
  loop.Run();
}

void TCustomContainer::StopTracking() {
  FIsTracking = false;
  if (FTrackLoop) FTrackLoop->Quit();
}

void TCustomContainer::FinishTracking() {
  // Stopping first lets the OnTrackedObject handler run with FIsTracking already false.
  StopTracking();
  DoTrackedObject(MouseFlatPos());
}

// Returning true keeps the event from the container, false lets it through. While a scroll bar
// press is active it is offered each event first, and the tracking resumes with the event that
// ends it.
bool TCustomContainer::TrackLoopFilter(QObject* Watched, QEvent* Event) {
  NoteInput(Event);
  if (FBarPress.Active()) {
    const bool consumed = FBarPress.Route(Watched, Event);
    if (!FBarPress.Active()) ResumeTracking();
    return consumed;
  }
  switch (Event->type()) {
    case QEvent::ShortcutOverride:
      // The keys belong to the tracking, not to the window's shortcuts.
      Event->accept();
      return true;
    case QEvent::KeyPress: {
      Event->accept();
      TrackKeyDown(static_cast<QKeyEvent*>(Event)->key());
      UpdateCursor();
      return true;
    }
    case QEvent::KeyRelease:
      Event->accept();
      UpdateCursor();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      // A left press that hits no bar passes on to the container, which adds the point. A right
      // press is swallowed because only its release acts.
      if (mouse->button() == Qt::LeftButton) return OperateScrollBar(*mouse);
      return mouse->button() == Qt::RightButton;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      if (mouse->button() != Qt::RightButton) return false;
      TrackRightButtonUp(ShiftStateFrom(mouse->modifiers(), mouse->buttons()));
      return true;
    }
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// A left press on a scroll bar operates the bar with the tracking suspended.
bool TCustomContainer::OperateScrollBar(const QMouseEvent& Press) {
  QScrollBar* bar = TScrollBarPress::BarAt(*this, Press.globalPosition().toPoint());
  if (!bar) return false;
  FIsTracking = false;
  viewport()->releaseMouse();
  FBarPress.Begin(*bar, Press);
  // Begin may leave no active press. The resume in TrackLoopFilter would then not be reached, so
  // it happens here.
  if (!FBarPress.Active()) ResumeTracking();
  return true;
}

void TCustomContainer::ResumeTracking() {
  FIsTracking = true;
  viewport()->grabMouse();
  viewport()->update();
}

void TCustomContainer::TrackKeyDown(int Key) {
  const TTrackKind kind = FTrackState->Kind;
  switch (Key) {
    case Qt::Key_Escape:
      throw EEscapeAbort();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (IsMultipointKind(kind)) FinishTracking();
      return;
    case Qt::Key_Backspace:
      // With a single point the command runs but deletes nothing, as ExecuteTrackCommand needs
      // more than one: 3 points become 2, 1 stays 1.
      if (FTrackState->Count() >= 1 && IsMultipointKind(kind)) {
        TrackCommandCode = TTrackCommand::tcDeleteLastPoint;
        ExecuteTrackCommand();
      }
      return;
    default:
      break;
  }
  const TTrackCommand command = ConstructionCommandOf(Key);
  if (command == TTrackCommand::tcNone) return;
  FTrackRemembered = FMousePos;
  TrackCommandCode = command;
  ExecuteTrackCommand();
}

void TCustomContainer::TrackRightButtonUp(TShiftState Shift) {
  if ((Shift & ssShift) && !(Shift & ssLeft)) {
    // Saved before the menu opens, since the mouse moves while an entry is chosen and the command
    // applies to the place clicked.
    FTrackRemembered = FMousePos;
    ShowTrackMenu();
    ExecuteTrackCommand();
    return;
  }
  const TTrackKind kind = FTrackState->Kind;
  if (kind == TTrackKind::tkPoint) throw EEscapeAbort();
  // Here a fixed rectangle ends without OnTrackedObject, the multipoint kinds end with it, and the
  // dragged kinds ignore the button.
  if (kind == TTrackKind::tkFixedRect)
    StopTracking();
  else if (IsMultipointKind(kind))
    FinishTracking();
}

void TCustomContainer::ExecuteTrackCommand() {
  const TTrackCommand command = TrackCommandCode;
  if (command == TTrackCommand::tcNone) return;
  const auto reset = qScopeGuard([this] {
    TrackCommandCode = TTrackCommand::tcNone;
    if (FIsTracking) viewport()->grabMouse();
  });
  TTrackState& track = *FTrackState;
  if (command == TTrackCommand::tcCancel) throw EEscapeAbort();
  if (command == TTrackCommand::tcFinish) {
    TFlatPoint p = ScreenToFlat(FTrackRemembered);
    bool more = true;
    AddTrackPoint(p, more);
    FinishTracking();
  } else if (command == TTrackCommand::tcDeleteLastPoint) {
    if (track.Count() > 1) track.DeleteLastPoint();
    track.Current = MouseFlatPos();
    viewport()->update();
  } else if (IsConstructionCommand(command) && OffersTrackCommand(command)) {
    TFlatPoint p = ScreenToFlat(FTrackRemembered);
    if (MoveTrackPoint(track.Current, p)) track.Current = p;
    if (track.Count() > 0) {
      p = MouseFlatPos();
      if (MoveTrackPoint(track.Current, p)) track.Current = p;
    }
    viewport()->update();
    // The hook reads the command from TrackCommandCode; a window it opens
    // gets the keys and the mouse meanwhile.
    viewport()->releaseMouse();
    if (FTrackLoop) FTrackLoop->Suspended = true;
    const auto resume = qScopeGuard([this] {
      if (FTrackLoop) FTrackLoop->Suspended = false;
    });
    TrackCommand(p, FTrackParam);
  }
}

void TCustomContainer::DoTracking(const TFlatPoint& PreviousPos, TFlatPoint& CurrentPos) {
  if (OnTracking) OnTracking(*this, PreviousPos, CurrentPos);
}

void TCustomContainer::DoTracked(TFlatPoint& FlatPos, bool& Continue) {
  if (OnTracked) OnTracked(*this, FlatPos, Continue);
}

void TCustomContainer::DoTrackedObject(const TFlatPoint& Pos) {
  if (OnTrackedObject) OnTrackedObject(*this, Pos);
}

}  // namespace orvix
