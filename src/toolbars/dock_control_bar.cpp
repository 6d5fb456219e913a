/*
 * Arranges child controls as bands in rows, draws a grip beside each and starts a toolbar drag
 * from it. Child events, EnableAlign and SetAutoSize lead through Realign to StickControls, unless
 * alignment is disabled. No separate band list exists: StickControls reads the controls' current
 * geometry and writes the tidied result back, so each pass builds on the last. A static list of
 * live bars lets a drag find its dock target by screen position.
 */
#include "toolbars/dock_control_bar.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include "toolbars/dockable_toolbar.h"
#include "toolbars/toolbar_drag.h"
#include "toolbars/toolbars_menu.h"

namespace orvix {
namespace {

// Every bar alive, so that a drag can find where a toolbar may dock.
std::vector<TDockControlBar*>& LiveBars() {
  // Holds bare pointers: the constructor adds a bar and the destructor removes it, so the list
  // must not be filled anywhere else.
  static std::vector<TDockControlBar*> bars;
  return bars;
}

}  // namespace

TDockControlBar::TDockControlBar(QWidget* owner, QWidget* parent) : QWidget(parent ? parent : owner), FOwner(owner) {
  setObjectName(QStringLiteral("ControlBar"));
  // An empty bar takes no height; StickControls gives it some once it has bands.
  setFixedHeight(0);
  LiveBars().push_back(this);
}

TDockControlBar::~TDockControlBar() { std::erase(LiveBars(), this); }

void TDockControlBar::DoDockOver(QWidget* source, int, int, TDragState, bool& accept) {
  const auto* toolbar = qobject_cast<TDockableToolbar*>(source);
  // Only a toolbar belonging to the same owner window may dock; a null source or another kind of
  // widget is refused.
  accept = toolbar && toolbar->Owner() == FOwner;
}

void TDockControlBar::DoBandInfo(QWidget* control, QMargins& insets, int& preferredSize, int& rowCount) {
  if (OnBandInfo) OnBandInfo(*this, control, insets, preferredSize, rowCount);
}

void TDockControlBar::GetControlInfo(QWidget* control, QMargins& insets, int& preferredSize, int& rowCount) {
  DoBandInfo(control, insets, preferredSize, rowCount);
  // The handler has run by now. With ArrangeCount at 0 the width measured below replaces the one
  // it gave; otherwise its values, or the caller's, stand.
  if (ArrangeCount != 0 || !control) return;
  int right = 0;
  for (const QObject* child : control->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // The right edge of the furthest shown child counts: children ending at 40 and 95 give 95,
    // unless kMinimumWidth is larger.
    if (widget && !widget->isWindow() && !widget->isHidden()) right = std::max(right, widget->x() + widget->width());
  }
  preferredSize = std::max(right, TDockableToolbar::kMinimumWidth);
}

int TDockControlBar::BandWidth(QWidget* control) {
  QMargins insets;
  int preferred = control->width();
  int rows = 1;
  GetControlInfo(control, insets, preferred, rows);
  return std::max(preferred, 0);
}

void TDockControlBar::StickControls() {
  // setGeometry below sends resize events that come back here through eventFilter and Realign; the
  // flag stops that recursion.
  if (FArranging) return;
  FArranging = true;
  // Rows by the bands' tops; empty rows close up.
  std::map<int, std::vector<QWidget*>> rows;
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow() || control->isHidden()) continue;
    // Rounds to the nearest row. If rows were 20 high and kBandTop 2, a y of 11 would give (9 +
    // 10) / 20 = 0 and a y of 12 would give 20 / 20 = 1. Controls above the bar go to row 0.
    const int row = std::max(0, (control->y() - kBandTop + kRowHeight / 2) / kRowHeight);
    rows[row].push_back(control);
  }
  int rowIndex = 0;
  // The map yields rows from top to bottom and rowIndex counts only those present, so occupied
  // rows 0 and 2 become 0 and 1.
  for (auto& [unused, bands] : rows) {
    std::stable_sort(bands.begin(), bands.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    int left = kGripWidth;
    for (QWidget* control : bands) {
      const int width = BandWidth(control);
      // A band keeps its x when that is free and is pushed right when it would overlap the one
      // before. Nothing pulls it left, so gaps between bands remain.
      const int x = std::max(control->x(), left);
      control->setGeometry(x, rowIndex * kRowHeight + kBandTop, width, control->height());
      left = x + width + kBandEndGap + kGripWidth;
    }
    ++rowIndex;
  }
  // With no bands left this gives height 0.
  if (FAutoSize) setFixedHeight(rowIndex * kRowHeight);
  FArranging = false;
  update();
}

void TDockControlBar::Realign() {
  if (FAlignDisabled == 0) StickControls();
}

void TDockControlBar::EnableAlign() {
  // Calls may nest, and only the one that brings the count to 0 arranges. A surplus call leaves
  // the count at 0 and still realigns.
  if (FAlignDisabled > 0) --FAlignDisabled;
  Realign();
}

void TDockControlBar::SetAutoSize(bool value) {
  FAutoSize = value;
  if (FAutoSize) Realign();
}

// The height lasts only while auto-size is off; otherwise the next StickControls overwrites it.
void TDockControlBar::SetBarHeight(int height) { setFixedHeight(std::max(0, height)); }

QRect TDockControlBar::DockZone() const {
  // The margin above and below keeps a zone to drop on even when the bar is empty and has no
  // height.
  return QRect(mapToGlobal(QPoint(0, 0)), size()).adjusted(0, -kDockMargin, 0, kDockMargin);
}

TDockControlBar* TDockControlBar::DockTargetAt(TDockableToolbar* toolbar, const QPoint& global) {
  for (TDockControlBar* bar : LiveBars()) {
    if (!bar->isVisible() || !bar->DockZone().contains(global)) continue;
    const QPoint local = bar->mapFromGlobal(global);
    bool accept = false;
    bar->DoDockOver(toolbar, local.x(), local.y(), TDragState::Move, accept);
    if (accept) return bar;
  }
  return nullptr;
}

bool TDockControlBar::event(QEvent* event) {
  // Bands follow their controls: watch each child for showing, hiding and resizing.
  if (event->type() == QEvent::ChildAdded) {
    // The child may still be under construction when this event arrives, so it is asked for as a
    // QWidget and not as a toolbar.
    if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
      widget->installEventFilter(this);
  } else if (event->type() == QEvent::ChildRemoved) {
    // The child may be partly destroyed by now, so it is used as a plain QObject.
    static_cast<QChildEvent*>(event)->child()->removeEventFilter(this);
    Realign();
  }
  return QWidget::event(event);
}

bool TDockControlBar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // ShowToParent and HideToParent also arrive while the bar itself is off screen. A move alone
  // does not realign here.
  if (watched->parent() == this &&
      (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::Resize))
    Realign();
  return QWidget::eventFilter(watched, event);
}

void TDockControlBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow() || control->isHidden()) continue;
    // Covers the same space that StickControls reserves around a control, and its left part is the
    // area GripAt tests; a change to one must be made in all three.
    const QRect band(control->x() - kGripWidth, control->y() - kBandTop, control->width() + kGripWidth + kBandEndGap,
                     kRowHeight);
    qDrawShadePanel(&painter, band.adjusted(0, 0, -1, -1), palette(), false, 1);
    // The grip: two raised lines to take the band by.
    for (int x : {band.left() + 3, band.left() + 6})
      qDrawShadeLine(&painter, x, band.top() + 4, x, band.bottom() - 4, palette(), false, 1, 0);
  }
}

TDockableToolbar* TDockControlBar::GripAt(const QPoint& point) const {
  for (QObject* child : children()) {
    auto* toolbar = qobject_cast<TDockableToolbar*>(child);
    if (!toolbar || toolbar->isHidden()) continue;
    const QRect grip(toolbar->x() - kGripWidth, toolbar->y() - kBandTop, kGripWidth, kRowHeight);
    if (grip.contains(point)) return toolbar;
  }
  return nullptr;
}

void TDockControlBar::mousePressEvent(QMouseEvent* event) {
  TDockableToolbar* toolbar = event->button() == Qt::LeftButton ? GripAt(event->position().toPoint()) : nullptr;
  if (!toolbar) return QWidget::mousePressEvent(event);
  // The last argument is the press point relative to the toolbar's corner. Its x is negative
  // because the grip lies to the left: a press at (49, 10) with the toolbar at (50, 2) gives (-1,
  // 8).
  FDrag = std::make_unique<TToolbarDrag>(toolbar, event->globalPosition().toPoint(),
                                         event->position().toPoint() - toolbar->pos());
}

void TDockControlBar::mouseMoveEvent(QMouseEvent* event) {
  if (FDrag) FDrag->Move(event->globalPosition().toPoint());
}

void TDockControlBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDrag || event->button() != Qt::LeftButton) return;
  // FDrag is emptied before Drop, so a mouse event arriving during the drop finds no drag in
  // progress.
  std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
  drag->Drop(event->globalPosition().toPoint());
}

void TDockControlBar::contextMenuEvent(QContextMenuEvent* event) {
  if (!PopupMenu) return QWidget::contextMenuEvent(event);
  ShowToolbarPopup(PopupMenu, this, event->globalPos());
}

}  // namespace orvix
