// Tracking: the modal loop. Its filter takes the keys and the right button;
// presses, moves and releases of the left button reach the container as
// usual, which passes them to LeftPress, MouseMove and LeftRelease.
#include "container/tracker.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>

#include "container/mode_handler.h"
#include "container/view_source.h"
#include "container/nested_loop.h"
#include "container/silent_abort.h"

namespace orvix {

TTracker::TTracker(TTrackHost& container)
    : FContainer(container), FState(std::make_unique<TTrackState>(&container.TrackView())) {}

TTracker::~TTracker() = default;

void TTracker::Run(TTrackKind kind, int param) {
  // A running tracking keeps its kind: refuse before touching anything.
  if (FActive) throw ESilentAbort();
  QWidget* focused = QApplication::focusWidget();
  FContainer.TrackControl().setFocus(Qt::OtherFocusReason);
  FState->Kind = kind;
  TrackCommandCode = TTrackCommand::tcNone;
  // The rubber band is drawn over a finished picture.
  FContainer.FinishRendering();
  QWidget* client = FContainer.TrackControl().viewport();
  client->repaint();
  FState->Clear();
  FState->Current = EmptyFlatPoint;
  FParam = param;
  client->grabMouse();
  FActive = true;
  const auto cleanUp = qScopeGuard([this, client, focused] {
    FBarPress.End();
    FActive = false;
    PressConsumed = true;
    client->releaseMouse();
    client->repaint();
    if (focused && focused != &FContainer.TrackControl()) focused->setFocus(Qt::OtherFocusReason);
  });
  // Started from the handling of a press that is still held: it is the
  // first point.
  if ((FContainer.HeldButtons() & Qt::LeftButton) && !PressConsumed) {
    TFlatPoint p = FContainer.TrackView().ScreenToFlat(FContainer.PressPoint());
    MovePoint(FState->Current, p);
    FState->Current = p;
    bool more = true;
    FContainer.AddTrackPoint(p, more);
    if (!more) FActive = false;
  }
  if (FActive) RunLoop();
}

void TTracker::RunLoop() {
  TNestedLoop loop([this](QObject* watched, QEvent* event) { return LoopFilter(watched, event); });
  TNestedLoop* outer = FLoop;
  FLoop = &loop;
  const auto reset = qScopeGuard([this, outer] { FLoop = outer; });
  loop.Run();
}

void TTracker::Stop() {
  FActive = false;
  if (FLoop) FLoop->Quit();
}

void TTracker::Finish() {
  Stop();
  FContainer.DoTrackedObject(MouseFlatPos());
}

void TTracker::Suspend(bool suspended) {
  if (FLoop) FLoop->Suspended = suspended;
}

TFlatPoint TTracker::MouseFlatPos() const { return FContainer.TrackView().ScreenToFlat(FContainer.MouseClientPos()); }

bool TTracker::LoopFilter(QObject* watched, QEvent* event) {
  FContainer.NoteInput(event);
  if (FBarPress.Active()) {
    const bool consumed = FBarPress.Route(watched, event);
    if (!FBarPress.Active()) Resume();
    return consumed;
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // The keys belong to the tracking, not to the window's shortcuts.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      event->accept();
      KeyDown(static_cast<QKeyEvent*>(event)->key());
      FContainer.UpdateCursor();
      return true;
    }
    case QEvent::KeyRelease:
      event->accept();
      FContainer.UpdateCursor();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) return OperateScrollBar(*mouse);
      return mouse->button() == Qt::RightButton;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::RightButton) return false;
      RightButtonUp(ShiftStateFrom(mouse->modifiers(), mouse->buttons()));
      return true;
    }
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// A left press on a scroll bar operates the bar with the tracking suspended.
bool TTracker::OperateScrollBar(const QMouseEvent& press) {
  QScrollBar* bar = TScrollBarPress::BarAt(FContainer.TrackControl(), press.globalPosition().toPoint());
  if (!bar) return false;
  FActive = false;
  FContainer.TrackControl().viewport()->releaseMouse();
  FBarPress.Begin(*bar, press);
  if (!FBarPress.Active()) Resume();
  return true;
}

void TTracker::Resume() {
  FActive = true;
  FContainer.TrackControl().viewport()->grabMouse();
  FContainer.TrackControl().viewport()->update();
}

void TTracker::KeyDown(int key) {
  const TTrackKind kind = FState->Kind;
  switch (key) {
    case Qt::Key_Escape:
      throw EEscapeAbort();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (IsMultipointKind(kind)) Finish();
      return;
    case Qt::Key_Backspace:
      if (FState->Count() >= 1 && IsMultipointKind(kind)) {
        TrackCommandCode = TTrackCommand::tcDeleteLastPoint;
        ExecuteCommand();
      }
      return;
    default:
      break;
  }
  const TTrackCommand command = ConstructionCommandOf(key);
  if (command == TTrackCommand::tcNone) return;
  FRemembered = FContainer.MouseClientPos();
  TrackCommandCode = command;
  ExecuteCommand();
}

void TTracker::RightButtonUp(TShiftState shift) {
  if ((shift & ssShift) && !(shift & ssLeft)) {
    FRemembered = FContainer.MouseClientPos();
    ShowMenu();
    ExecuteCommand();
    return;
  }
  const TTrackKind kind = FState->Kind;
  if (kind == TTrackKind::tkPoint) throw EEscapeAbort();
  if (kind == TTrackKind::tkFixedRect)
    Stop();
  else if (IsMultipointKind(kind))
    Finish();
}

void TTracker::ExecuteCommand() {
  const TTrackCommand command = TrackCommandCode;
  if (command == TTrackCommand::tcNone) return;
  QWidget* client = FContainer.TrackControl().viewport();
  const auto reset = qScopeGuard([this, client] {
    TrackCommandCode = TTrackCommand::tcNone;
    if (FActive) client->grabMouse();
  });
  TTrackState& track = *FState;
  if (command == TTrackCommand::tcCancel) throw EEscapeAbort();
  if (command == TTrackCommand::tcFinish) {
    TFlatPoint p = FContainer.TrackView().ScreenToFlat(FRemembered);
    bool more = true;
    FContainer.AddTrackPoint(p, more);
    Finish();
  } else if (command == TTrackCommand::tcDeleteLastPoint) {
    if (track.Count() > 1) track.DeleteLastPoint();
    track.Current = MouseFlatPos();
    client->update();
  } else if (IsConstructionCommand(command) && FContainer.OffersTrackCommand(command)) {
    TFlatPoint p = FContainer.TrackView().ScreenToFlat(FRemembered);
    if (MovePoint(track.Current, p)) track.Current = p;
    if (track.Count() > 0) {
      p = MouseFlatPos();
      if (MovePoint(track.Current, p)) track.Current = p;
    }
    client->update();
    // The hook reads the command from TrackCommandCode; a window it opens
    // gets the keys and the mouse meanwhile.
    client->releaseMouse();
    Suspend(true);
    const auto resume = qScopeGuard([this] { Suspend(false); });
    FContainer.TrackCommand(p, FParam);
  }
}

QMenu* TTracker::Menu() {
  if (FMenu) return FMenu;
  FMenu = new QMenu(&FContainer.TrackControl());
  for (const TTrackMenuItem& item : TrackMenuItems()) {
    if (!item.Caption) {
      FMenu->addSeparator();
      continue;
    }
    // The key is shown, not bound: while the menu is closed the tracking
    // itself answers it.
    QAction* action =
        FMenu->addAction(QString::fromUtf8(item.Caption) + '\t' + QString::fromLatin1(item.KeyName));
    action->setData(QVariant::fromValue(item.Command));
    // Image in the image list of the control's own menu, when it has one.
    action->setProperty("ImageIndex", item.ImageIndex);
    QObject::connect(action, &QAction::triggered, FMenu,
                     [this, command = item.Command] { TrackCommandCode = command; });
  }
  return FMenu;
}

void TTracker::ShowMenu() {
  QMenu* menu = Menu();
  // Empty groups leave no separators behind: the menu collapses them.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const TTrackCommand command = action->data().value<TTrackCommand>();
    action->setVisible(FContainer.OffersTrackCommand(command));
    if (command == TTrackCommand::tcDeleteLastPoint) action->setEnabled(FState->Count() > 1);
  }
  QWidget* client = FContainer.TrackControl().viewport();
  client->releaseMouse();
  // The menu runs its own loop; the tracking keys must not reach it first.
  Suspend(true);
  const auto resume = qScopeGuard([this, client] {
    Suspend(false);
    if (FActive) client->grabMouse();
  });
  const TPoint at = FContainer.MouseClientPos();
  menu->exec(client->mapToGlobal(QPoint(at.X, at.Y)));
}

}  // namespace orvix
