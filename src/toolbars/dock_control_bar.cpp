/*
 * Arranges child toolbars in rows, paints a frame and a grip around each, and starts drags from
 * the grips. Showing, hiding, resizing or removing a child leads through Realign to StickControls,
 * unless alignment is disabled. StickControls asks GetControlInfo for each width, sets the
 * geometry and, with AutoSize, the bar's height. Bars enter a shared list on construction and
 * leave it on destruction; DockTargetAt searches that list for a bar that accepts the dragged
 * toolbar.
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
  static std::vector<TDockControlBar*> bars;
  return bars;
}

}  // namespace

// Parent only decides where the bar sits; docking is judged by Owner even when the two differ. The
// height stays 0 until a band is arranged.
TDockControlBar::TDockControlBar(QWidget* Owner, QWidget* Parent) : QWidget(Parent ? Parent : Owner), FOwner(Owner) {
  setObjectName(QStringLiteral("ControlBar"));
  setFixedHeight(0);
  LiveBars().push_back(this);
}

// A bar left in the list would be a dangling pointer for the next DockTargetAt.
TDockControlBar::~TDockControlBar() { std::erase(LiveBars(), this); }

void TDockControlBar::DoDockOver(QWidget* Source, int, int, TDragState, bool& Accept) {
  const auto* toolbar = qobject_cast<TDockableToolbar*>(Source);
  Accept = toolbar && toolbar->Owner() == FOwner;
}

void TDockControlBar::DoBandInfo(QWidget* Control, QMargins& Insets, int& PreferredSize, int& RowCount) {
  if (OnBandInfo) OnBandInfo(*this, Control, Insets, PreferredSize, RowCount);
}

void TDockControlBar::GetControlInfo(QWidget* Control, QMargins& Insets, int& PreferredSize, int& RowCount) {
  DoBandInfo(Control, Insets, PreferredSize, RowCount);
  // During ApplyLayout the caller's PreferredSize stands. Otherwise the measured right edge
  // replaces it: shown children ending at 23 and 46 give 46.
  if (ArrangeCount != 0 || !Control) return;
  int right = 0;
  for (const QObject* child : Control->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget && !widget->isWindow() && !widget->isHidden()) right = std::max(right, widget->x() + widget->width());
  }
  PreferredSize = std::max(right, TDockableToolbar::MinimumWidth);
}

int TDockControlBar::BandWidth(QWidget* Control) {
  QMargins insets;
  // The current width is the starting value, and it is the result when nothing overrides it.
  int preferred = Control->width();
  int rows = 1;
  GetControlInfo(Control, insets, preferred, rows);
  return std::max(preferred, 0);
}

void TDockControlBar::StickControls() {
  // setGeometry below sends Resize events that come back through eventFilter and Realign; the flag
  // stops that recursion.
  if (FArranging) return;
  FArranging = true;
  // Rows by the bands' tops; empty rows close up.
  std::map<int, std::vector<QWidget*>> rows;
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow() || control->isHidden()) continue;
    // Rounds to the nearest row: a top of 14 gives (14 - 2 + 13) / 26 = 0, a top of 15 gives 1.
    const int row = std::max(0, (control->y() - BandTop + RowHeight / 2) / RowHeight);
    rows[row].push_back(control);
  }
  int rowIndex = 0;
  for (auto& [unused, bands] : rows) {
    std::stable_sort(bands.begin(), bands.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    int left = GripWidth;
    for (QWidget* control : bands) {
      const int width = BandWidth(control);
      // A band keeps its own left, and so the gaps between bands, unless it would overlap. A first
      // band 60 wide at 0 moves to 11 and makes the next limit 11 + 60 + 2 + 11 = 84, so a
      // neighbour at 50 goes to 84 while one at 120 stays.
      const int x = std::max(control->x(), left);
      control->setGeometry(x, rowIndex * RowHeight + BandTop, width, control->height());
      left = x + width + BandEndGap + GripWidth;
    }
    ++rowIndex;
  }
  // Only occupied rows are counted, so a bar with no shown band gets height 0.
  if (FAutoSize) setFixedHeight(rowIndex * RowHeight);
  FArranging = false;
  update();
}

void TDockControlBar::Realign() {
  if (FAlignDisabled == 0) StickControls();
}

void TDockControlBar::EnableAlign() {
  // Calls nest: arranging resumes when each DisableAlign has been matched. A surplus call does not
  // take the count below zero.
  if (FAlignDisabled > 0) --FAlignDisabled;
  Realign();
}

void TDockControlBar::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (FAutoSize) Realign();
}

void TDockControlBar::SetBarHeight(int Height) { setFixedHeight(std::max(0, Height)); }

QRect TDockControlBar::DockZone() const {
  // The margin keeps an empty bar reachable: with height 0 its zone is still 20 pixels high.
  return QRect(mapToGlobal(QPoint(0, 0)), size()).adjusted(0, -DockMargin, 0, DockMargin);
}

// Bars are tried in order of creation. One that refuses the toolbar does not end the search, so
// overlapping zones of other windows do no harm.
TDockControlBar* TDockControlBar::DockTargetAt(TDockableToolbar* Toolbar, const QPoint& Global) {
  for (TDockControlBar* bar : LiveBars()) {
    if (!bar->isVisible() || !bar->DockZone().contains(Global)) continue;
    const QPoint local = bar->mapFromGlobal(Global);
    bool accept = false;
    bar->DoDockOver(Toolbar, local.x(), local.y(), TDragState::Move, accept);
    if (accept) return bar;
  }
  return nullptr;
}

bool TDockControlBar::event(QEvent* Event) {
  // Bands follow their controls: watch each child for showing, hiding and resizing.
  if (Event->type() == QEvent::ChildAdded) {
    if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Event)->child()))
      widget->installEventFilter(this);
  } else if (Event->type() == QEvent::ChildRemoved) {
    static_cast<QChildEvent*>(Event)->child()->removeEventFilter(this);
    Realign();
  }
  return QWidget::event(Event);
}

bool TDockControlBar::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  // Moves are not watched, so a toolbar placed by hand stays put until the next arrangement.
  if (Watched->parent() == this &&
      (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::Resize))
    Realign();
  return QWidget::eventFilter(Watched, Event);
}

void TDockControlBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (QObject* child : children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->isWindow() || control->isHidden()) continue;
    // Uses the same measures as StickControls: a control at 11, 2 with width 60 gets a band from
    // 0, 0 that is 73 wide and 26 high.
    const QRect band(control->x() - GripWidth, control->y() - BandTop, control->width() + GripWidth + BandEndGap,
                     RowHeight);
    qDrawShadePanel(&painter, band.adjusted(0, 0, -1, -1), palette(), false, 1);
    // The grip: two raised lines to take the band by.
    for (int x : {band.left() + 3, band.left() + 6})
      qDrawShadeLine(&painter, x, band.top() + 4, x, band.bottom() - 4, palette(), false, 1, 0);
  }
}

TDockableToolbar* TDockControlBar::GripAt(const QPoint& Point) const {
  for (QObject* child : children()) {
    auto* toolbar = qobject_cast<TDockableToolbar*>(child);
    if (!toolbar || toolbar->isHidden()) continue;
    // Must match the grip area painted in paintEvent, or the user would grab beside the lines.
    const QRect grip(toolbar->x() - GripWidth, toolbar->y() - BandTop, GripWidth, RowHeight);
    if (grip.contains(Point)) return toolbar;
  }
  return nullptr;
}

void TDockControlBar::mousePressEvent(QMouseEvent* Event) {
  TDockableToolbar* toolbar = Event->button() == Qt::LeftButton ? GripAt(Event->position().toPoint()) : nullptr;
  if (!toolbar) return QWidget::mousePressEvent(Event);
  // The grab point is relative to the toolbar, so it is negative on the grip: pressing at x 4 with
  // the toolbar at 11 gives -7.
  FDrag = std::make_unique<TToolbarDrag>(toolbar, Event->globalPosition().toPoint(),
                                         Event->position().toPoint() - toolbar->pos());
}

void TDockControlBar::mouseMoveEvent(QMouseEvent* Event) {
  if (FDrag) FDrag->Move(Event->globalPosition().toPoint());
}

void TDockControlBar::mouseReleaseEvent(QMouseEvent* Event) {
  if (!FDrag || Event->button() != Qt::LeftButton) return;
  // The drag is taken out of the member first, so a mouse move arriving during the drop finds no
  // drag in progress.
  std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
  drag->Drop(Event->globalPosition().toPoint());
}

void TDockControlBar::contextMenuEvent(QContextMenuEvent* Event) {
  if (!PopupMenu) return QWidget::contextMenuEvent(Event);
  ShowToolbarPopup(PopupMenu, this, Event->globalPos());
}

}  // namespace orvix
