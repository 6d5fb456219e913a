/*
 * Carries one mouse drag of a toolbar from the press to the release. Move ignores the pointer
 * until it has gone the platform's drag distance, then moves the floating window or draws an
 * outline at the place Target works out. Drop looks up the control bar again at the release point
 * and docks or floats the toolbar. The press point and the offset stay fixed, so the toolbar keeps
 * its place under the pointer.
 */
#include "toolbars/toolbar_drag.h"

#include <algorithm>

#include <QApplication>
#include <QRubberBand>

#include "toolbars/dock_control_bar.h"
#include "toolbars/dockable_toolbar.h"
#include "toolbars/floating_tool_window.h"

namespace orvix {

TToolbarDrag::TToolbarDrag(TDockableToolbar* Toolbar, const QPoint& GlobalPress, const QPoint& Offset)
    : FToolbar(Toolbar), FPress(GlobalPress), FOffset(Offset) {}

TToolbarDrag::~TToolbarDrag() = default;

// A docked toolbar goes into the row under the pointer, keeping the pointer's
// place along the toolbar.
QPoint TToolbarDrag::DockPlace(TDockControlBar* Bar, const QPoint& Global) const {
  const QPoint local = Bar->mapFromGlobal(Global);
  // A pointer above the bar counts as row 0, and the integer division snaps any height inside a
  // row to that row's top.
  const int row = std::max(0, local.y()) / TDockControlBar::RowHeight;
  return {local.x() - FOffset.x(), row * TDockControlBar::RowHeight + TDockControlBar::BandTop};
}

QRect TToolbarDrag::Target(const QPoint& Global, bool& Docks) const {
  const QPoint topLeft = Global - FOffset;
  TDockControlBar* bar = TDockControlBar::DockTargetAt(FToolbar, Global);
  Docks = bar != nullptr;
  if (Docks) return QRect(bar->mapToGlobal(DockPlace(bar, Global)), FToolbar->size());
  // The outer size of the floating window: a toolbar of 100 by 22 gives 104 by 40, with a frame of
  // 2 on each side and a caption of 14.
  const QSize size(FToolbar->width() + 2 * TFloatingToolWindow::Frame,
                   FToolbar->height() + TFloatingToolWindow::ToolbarOffset().y() + TFloatingToolWindow::Frame);
  return QRect(topLeft - TFloatingToolWindow::ToolbarOffset(), size);
}

void TToolbarDrag::Move(const QPoint& Global) {
  if (!FToolbar) return;
  if (!FStarted && (Global - FPress).manhattanLength() < QApplication::startDragDistance()) return;
  // Stays set for the rest of the drag, so coming back near the press point does not turn it into
  // a click again.
  FStarted = true;
  bool docks = false;
  const QRect target = Target(Global, docks);
  // A floating window follows the pointer; the outline shows where a docked toolbar would go.
  if (FToolbar->Floating() && !docks) {
    FToolbar->FloatingWindow()->move(target.topLeft());
    if (FOutline) FOutline->hide();
    return;
  }
  if (!FOutline) FOutline = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
  FOutline->setGeometry(target);
  FOutline->show();
}

void TToolbarDrag::Drop(const QPoint& Global) {
  // The outline goes first, before any early return; a press that never became a drag leaves the
  // toolbar where it was.
  FOutline.reset();
  if (!FToolbar || !FStarted) return;
  TDockControlBar* bar = TDockControlBar::DockTargetAt(FToolbar, Global);
  if (!bar) {
    bool docks = false;
    FToolbar->ManualFloat(Target(Global, docks));
    return;
  }
  const QPoint place = DockPlace(bar, Global);
  // ManualDock uses the toolbar's present place in the bar, so the move to the drop place must
  // follow it, with both inside the align bracket.
  bar->DisableAlign();
  FToolbar->ManualDock(bar);
  FToolbar->move(place);
  bar->EnableAlign();
}

}  // namespace orvix
