/*
 * Turns pointer positions into a dock place or a floating rectangle for one toolbar. Move previews
 * the result and Drop applies it, both asking DockTargetAt about the pointer, not the toolbar's
 * outline. The toolbar is held weakly, so a drag outliving it does nothing.
 */
#include "toolbars/toolbar_drag.h"

#include <algorithm>

#include <QApplication>
#include <QRubberBand>

#include "toolbars/dock_control_bar.h"
#include "toolbars/dockable_toolbar.h"
#include "toolbars/floating_tool_window.h"

namespace orvix {

TToolbarDrag::TToolbarDrag(TDockableToolbar* toolbar, const QPoint& globalPress, const QPoint& offset)
    : FToolbar(toolbar), FPress(globalPress), FOffset(offset) {}

// Defined here because deleting the outline needs the full QRubberBand type, which the header only
// declares.
TToolbarDrag::~TToolbarDrag() = default;

// A docked toolbar goes into the row under the pointer, keeping the pointer's
// place along the toolbar.
QPoint TToolbarDrag::DockPlace(TDockControlBar* bar, const QPoint& global) const {
  const QPoint local = bar->mapFromGlobal(global);
  // At y = 30 this gives row 1 and top 28; a pointer above the bar, say y = -5, counts as row 0
  // with top 2.
  const int row = std::max(0, local.y()) / TDockControlBar::kRowHeight;
  return {local.x() - FOffset.x(), row * TDockControlBar::kRowHeight + TDockControlBar::kBandTop};
}

QRect TToolbarDrag::Target(const QPoint& global, bool& docks) const {
  const QPoint topLeft = global - FOffset;
  TDockControlBar* bar = TDockControlBar::DockTargetAt(FToolbar, global);
  docks = bar != nullptr;
  if (docks) return QRect(bar->mapToGlobal(DockPlace(bar, global)), FToolbar->size());
  const QSize size(FToolbar->width() + 2 * TFloatingToolWindow::kFrame,
                   FToolbar->height() + TFloatingToolWindow::ToolbarOffset().y() + TFloatingToolWindow::kFrame);
  return QRect(topLeft - TFloatingToolWindow::ToolbarOffset(), size);
}

void TToolbarDrag::Move(const QPoint& global) {
  if (!FToolbar) return;
  // Small movements stay a click until the drag has started; after that the distance no longer
  // matters.
  if (!FStarted && (global - FPress).manhattanLength() < QApplication::startDragDistance()) return;
  FStarted = true;
  bool docks = false;
  const QRect target = Target(global, docks);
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

void TToolbarDrag::Drop(const QPoint& global) {
  FOutline.reset();
  if (!FToolbar || !FStarted) return;
  TDockControlBar* bar = TDockControlBar::DockTargetAt(FToolbar, global);
  if (!bar) {
    bool docks = false;
    FToolbar->ManualFloat(Target(global, docks));
    return;
  }
  const QPoint place = DockPlace(bar, global);
  // Keeps the Realign inside ManualDock from arranging the bands before the toolbar has its drop
  // place. For a toolbar already in this bar ManualDock returns at once and just the move counts.
  bar->DisableAlign();
  FToolbar->ManualDock(bar);
  FToolbar->move(place);
  bar->EnableAlign();
}

}  // namespace orvix
