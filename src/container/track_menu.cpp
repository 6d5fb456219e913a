// The tracking menu: cancel, finish, delete the last point and the
// construction commands, with the keys that do the same without it.
#include <QMenu>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/nested_loop.h"
#include "container/track_commands.h"

namespace orvix {

QMenu* TCustomContainer::TrackMenu() {
  if (FTrackMenu) return FTrackMenu;
  FTrackMenu = new QMenu(this);
  for (const TTrackMenuItem& item : TrackMenuItems()) {
    if (!item.Caption) {
      FTrackMenu->addSeparator();
      continue;
    }
    // The key is shown, not bound: while the menu is closed the tracking
    // itself answers it.
    QAction* action = FTrackMenu->addAction(QString::fromUtf8(item.Caption) + '\t' +
                                            QString::fromLatin1(item.KeyName));
    action->setData(QVariant::fromValue(item.Command));
    // Image in the image list of the control's own menu, when it has one.
    action->setProperty("ImageIndex", item.ImageIndex);
    connect(action, &QAction::triggered, this, [this, command = item.Command] {
      TrackCommandCode = command;
    });
  }
  return FTrackMenu;
}

void TCustomContainer::ShowTrackMenu() {
  QMenu* menu = TrackMenu();
  // Empty groups leave no separators behind: the menu collapses them.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const TTrackCommand command = action->data().value<TTrackCommand>();
    action->setVisible(OffersTrackCommand(command));
    if (command == TTrackCommand::tcDeleteLastPoint) action->setEnabled(FTrackState->Count() > 1);
  }
  viewport()->releaseMouse();
  // The menu runs its own loop; the tracking keys must not reach it first.
  if (FTrackLoop) FTrackLoop->Suspended = true;
  const auto resume = qScopeGuard([this] {
    if (FTrackLoop) FTrackLoop->Suspended = false;
    if (FIsTracking) viewport()->grabMouse();
  });
  menu->exec(viewport()->mapToGlobal(QPoint(FMousePos.X, FMousePos.Y)));
}

}  // namespace orvix
