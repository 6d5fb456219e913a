/*
 * Lays out a row of buttons and separators and moves the whole toolbar between a dock bar and a
 * floating window of its own. Items are placed left to right by Relayout, which then leaves the
 * toolbar's size to whichever parent holds it. Floating means that the toolbar's parent is its
 * floating window; that window is kept, hidden, after docking and used again. Owner stays the
 * window the toolbar belongs to through all re-parenting, and OwnedToolbars relies on it.
 */
#include "toolbars/dockable_toolbar.h"

#include <algorithm>

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

#include "toolbars/dock_control_bar.h"
#include "toolbars/floating_tool_window.h"
#include "toolbars/toolbar_drag.h"
#include "toolbars/toolbars_menu.h"

namespace orvix {
namespace {

// Numbers toolbars from 1 in order of creation, which gives OwnedToolbars an order that docking
// and floating cannot change.
quint64 NextSequence() {
  static quint64 next = 0;
  return ++next;
}

// A thin etched line between groups of buttons.
class TToolbarSeparator : public QWidget {
public:
  explicit TToolbarSeparator(QWidget* Parent) : QWidget(Parent) {
    setFixedSize(TDockableToolbar::SeparatorWidth, TDockableToolbar::ButtonHeight);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // With this state the style draws the separator for a horizontal toolbar, that is, as an
    // upright line.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
  }
};

}  // namespace

// The toolbar starts as a plain child of Owner, neither docked nor floating, until ManualDock or
// ManualFloat is called.
TDockableToolbar::TDockableToolbar(QWidget* Owner, const QString& Name, const QString& Caption)
    : QWidget(Owner), FOwner(Owner), FSequence(NextSequence()) {
  setObjectName(Name);
  setWindowTitle(Caption);
  setAttribute(Qt::WA_StyledBackground, false);
  resize(MinimumWidth, ButtonHeight);
}

TDockableToolbar::~TDockableToolbar() {
  // The window goes with its toolbar; while it holds the toolbar it may be
  // the one deleting it, so then it goes once that is over.
  if (!FFloatingWindow) return;
  if (Floating())
    FFloatingWindow->deleteLater();
  else
    delete FFloatingWindow.data();
}

void TDockableToolbar::AddButton(QAction* Action) {
  auto* button = new QToolButton(this);
  button->setDefaultAction(Action);
  button->setAutoRaise(true);
  // Clicking a button must not take the keyboard focus from the widget being worked in.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(ButtonWidth, ButtonHeight);
  // A button is shown while its action is.
  button->setVisible(Action->isVisible());
  // The button is the connection's context, so the connection ends with it. The change of
  // visibility reaches eventFilter, which closes or opens the gap in the row.
  connect(Action, &QAction::changed, button, [button, Action] { button->setVisible(Action->isVisible()); });
  AddItem(button);
}

// Gives null for an action without a button; deleted items and separators fail the cast and are
// skipped.
QWidget* TDockableToolbar::WidgetForAction(const QAction* Action) const {
  for (const QPointer<QWidget>& item : FItems)
    if (auto* button = qobject_cast<QToolButton*>(item.data()); button && button->defaultAction() == Action)
      return button;
  return nullptr;
}

void TDockableToolbar::AddSeparator() { AddItem(new TToolbarSeparator(this)); }

void TDockableToolbar::AddItem(QWidget* Item) {
  // The order of adding is the order on the toolbar. The pointers are guarded, so an item deleted
  // elsewhere turns null and Relayout passes over it.
  FItems.emplace_back(Item);
  Item->installEventFilter(this);
  Relayout();
}

int TDockableToolbar::ButtonsRight() const {
  int right = 0;
  for (const QObject* child : children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget && !widget->isWindow() && !widget->isHidden()) right = std::max(right, widget->x() + widget->width());
  }
  return right;
}

int TDockableToolbar::PreferredWidth() const { return std::max(MinimumWidth, ButtonsRight()); }

// Hidden items take no room: with widths 23, 23 and 8 and the second hidden, the third goes to x
// 23. In a bar the new width takes effect through Realign, so it waits while alignment is
// disabled.
void TDockableToolbar::Relayout() {
  int x = 0;
  for (const QPointer<QWidget>& item : FItems) {
    if (!item || item->isHidden()) continue;
    item->move(x, 0);
    x += item->width();
  }
  if (auto* bar = qobject_cast<TDockControlBar*>(parentWidget()))
    bar->Realign();
  else if (Floating())
    FloatingWindow()->FitToolbar();
  else
    resize(PreferredWidth(), ButtonHeight);
}

bool TDockableToolbar::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  // Relayout only moves items and neither shows nor hides them, so it cannot set itself off again
  // from here.
  if ((type == QEvent::ShowToParent || type == QEvent::HideToParent) && Watched->parent() == this) Relayout();
  return QWidget::eventFilter(Watched, Event);
}

TFloatingToolWindow* TDockableToolbar::FloatingWindow() const {
  return qobject_cast<TFloatingToolWindow*>(FFloatingWindow.data());
}

bool TDockableToolbar::Floating() const {
  // Both tests are needed, because a docked toolbar may still have its hidden floating window.
  return FFloatingWindow && parentWidget() == FFloatingWindow.data();
}

// Only the top left corner of ScreenRect is used; FitToolbar settles the size. If the toolbar
// floats already, its window is just moved and refitted.
void TDockableToolbar::ManualFloat(const QRect& ScreenRect) {
  TFloatingToolWindow* window = FloatingWindow();
  if (!window) FFloatingWindow = window = new TFloatingToolWindow(this);
  window->move(ScreenRect.topLeft());
  if (!Floating()) {
    // Noted before Host takes the toolbar over, so that the bar it came from can close the gap.
    QWidget* oldParent = parentWidget();
    window->Host();
    if (auto* bar = qobject_cast<TDockControlBar*>(oldParent)) bar->Realign();
  }
  window->FitToolbar();
  // A hidden toolbar gets its window but does not bring it up.
  if (!isHidden()) window->ShowInactive();
}

void TDockableToolbar::ManualDock(TDockControlBar* Bar) {
  if (!Bar || parentWidget() == Bar) return;
  // setParent hides a widget and resets its position, so both are read first and put back
  // afterwards. A null bar, or the bar already holding the toolbar, changes nothing.
  const bool shown = !isHidden();
  const QPoint place = pos();
  setParent(Bar);
  move(place);
  if (FFloatingWindow) FFloatingWindow->hide();
  if (shown) show();
  Bar->Realign();
}

// The floating window's position while floating, otherwise the position within the parent.
// SetLayoutPosition makes the same distinction, so a stored position fits only the state it was
// taken in.
QPoint TDockableToolbar::LayoutPosition() const { return Floating() ? FFloatingWindow->pos() : pos(); }

void TDockableToolbar::SetLayoutPosition(const QPoint& Position) {
  if (Floating())
    FFloatingWindow->move(Position);
  else
    move(Position);
}

void TDockableToolbar::mousePressEvent(QMouseEvent* Event) {
  // Other buttons, and any drag mode but Automatic, get the default handling and start no drag.
  if (Event->button() != Qt::LeftButton || DragMode != TDragMode::Automatic) return QWidget::mousePressEvent(Event);
  FDrag = std::make_unique<TToolbarDrag>(this, Event->globalPosition().toPoint(), Event->position().toPoint());
}

void TDockableToolbar::mouseMoveEvent(QMouseEvent* Event) {
  if (FDrag) FDrag->Move(Event->globalPosition().toPoint());
}

void TDockableToolbar::mouseReleaseEvent(QMouseEvent* Event) {
  if (!FDrag || Event->button() != Qt::LeftButton) return;
  // The drop may re-parent this toolbar; the drag object goes first.
  std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
  drag->Drop(Event->globalPosition().toPoint());
}

void TDockableToolbar::contextMenuEvent(QContextMenuEvent* Event) {
  if (!PopupMenu) return QWidget::contextMenuEvent(Event);
  ShowToolbarPopup(PopupMenu, this, Event->globalPos());
}

std::vector<TDockableToolbar*> OwnedToolbars(const QWidget* Owner) {
  std::vector<TDockableToolbar*> toolbars;
  if (!Owner) return toolbars;
  // The search goes through the whole tree below Owner, so toolbars belonging to a nested window
  // turn up too and are dropped by the owner test.
  for (TDockableToolbar* toolbar : Owner->findChildren<TDockableToolbar*>())
    if (toolbar->Owner() == Owner) toolbars.push_back(toolbar);
  // Re-parenting changes the order of children, while captured entries and their placing need the
  // same order each time.
  std::sort(toolbars.begin(), toolbars.end(),
            [](const TDockableToolbar* a, const TDockableToolbar* b) { return a->Sequence() < b->Sequence(); });
  return toolbars;
}

}  // namespace orvix
