// The tracking menu: cancel, finish, delete the last point and the
// construction commands, with the keys that do the same without it.
#include <QMenu>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/nested_loop.h"
#include "container/texts.h"

namespace orvix {
namespace {

using namespace container_texts;

struct TTrackMenuItem {
  const char* Caption;  // null: a separator
  int ImageIndex;
  const char* Key;
  int Command;
};

constexpr TTrackMenuItem TrackMenuItems[] = {
    {TrackCancel, 16, "Esc", 0},
    {TrackFinish, 18, "Enter", 1},
    {TrackDeleteLast, 8, "Backspace", 2},
    {nullptr, -1, nullptr, -1},
    {TrackByCoordinates, 1733, "Space", 21},
    {nullptr, -1, nullptr, -1},
    {TrackByMeasures, 1571, "Insert", 10},
    {TrackIntersection, 1580, "1", 19},
    {TrackThreePoints, 1572, "2", 11},
    {nullptr, -1, nullptr, -1},
    {TrackPolarResection, 1573, "3", 12},
    {TrackLinearResection, 1574, "4", 13},
    {TrackForwardAngular, 1575, "5", 14},
    {TrackBackwardAngular, 1637, "6", 20},
    {nullptr, -1, nullptr, -1},
    {TrackAlignment, 1576, "7", 15},
    {TrackParallel, 1577, "8", 16},
    {TrackPerpendicularTo, 1578, "9", 17},
    {TrackPerpendicularFrom, 1579, "0", 18},
};

}  // namespace

QMenu* TCustomContainer::TrackMenu() {
  if (FTrackMenu) return FTrackMenu;
  FTrackMenu = new QMenu(this);
  for (const TTrackMenuItem& item : TrackMenuItems) {
    if (!item.Caption) {
      FTrackMenu->addSeparator();
      continue;
    }
    // The key is shown, not bound: while the menu is closed the tracking
    // itself answers it.
    QAction* action = FTrackMenu->addAction(QString::fromUtf8(item.Caption) + '\t' +
                                            QString::fromLatin1(item.Key));
    action->setData(item.Command);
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
  for (QAction* action : menu->actions())
    if (action->data().toInt() == 2) action->setEnabled(FTrackState->Count() > 1);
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
