/*
 * Lays out buttons and separators in one row and moves the toolbar between its owner window, a
 * control bar and a floating tool window. Adding, showing or hiding an item leads to Relayout,
 * which places the items and leaves the toolbar's size to its current holder. The parent widget
 * tells which holder that is, so docking and floating are a re-parenting followed by a refit. The
 * floating window is made at the first float, hidden on docking and reused afterwards.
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

quint64 NextSequence() {
  static quint64 next = 0;
  return ++next;
}

// A thin etched line between groups of buttons.
class TToolbarSeparator : public QWidget {
public:
  explicit TToolbarSeparator(QWidget* parent) : QWidget(parent) {
    setFixedSize(TDockableToolbar::kSeparatorWidth, TDockableToolbar::kButtonHeight);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The horizontal state describes the toolbar, so the style draws an upright line.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
  }
};

}  // namespace

TDockableToolbar::TDockableToolbar(QWidget* owner, const QString& name, const QString& caption)
    : QWidget(owner), FOwner(owner), FSequence(NextSequence()) {
  setObjectName(name);
  setWindowTitle(caption);
  setAttribute(Qt::WA_StyledBackground, false);
  resize(kMinimumWidth, kButtonHeight);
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

void TDockableToolbar::AddButton(QAction* action) {
  auto* button = new QToolButton(this);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(kButtonWidth, kButtonHeight);
  // A button is shown while its action is.
  button->setVisible(action->isVisible());
  // With the button as context object the connection ends when the button is destroyed, so the
  // lambda cannot run on a dead pointer. The visibility change it makes reaches eventFilter, which
  // closes or opens the gap.
  connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->isVisible()); });
  AddItem(button);
}

QWidget* TDockableToolbar::WidgetForAction(const QAction* action) const {
  for (const QPointer<QWidget>& item : FItems)
    if (auto* button = qobject_cast<QToolButton*>(item.data()); button && button->defaultAction() == action)
      return button;
  return nullptr;
}

void TDockableToolbar::AddSeparator() { AddItem(new TToolbarSeparator(this)); }

void TDockableToolbar::AddItem(QWidget* item) {
  FItems.emplace_back(item);
  item->installEventFilter(this);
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

int TDockableToolbar::PreferredWidth() const { return std::max(kMinimumWidth, ButtonsRight()); }

// Hidden and deleted items take no room: two buttons and a separator land at 0, 23 and 46 and end
// at 54, and with the first button hidden the rest move to 0 and 23.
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
    resize(PreferredWidth(), kButtonHeight);
}

bool TDockableToolbar::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // These events follow the item's own show or hide, even while the toolbar itself is not on
  // screen; plain Show and Hide would also fire with the parents. Relayout only moves items, so it
  // does not trigger itself here.
  if ((type == QEvent::ShowToParent || type == QEvent::HideToParent) && watched->parent() == this) Relayout();
  return QWidget::eventFilter(watched, event);
}

TFloatingToolWindow* TDockableToolbar::FloatingWindow() const {
  return qobject_cast<TFloatingToolWindow*>(FFloatingWindow.data());
}

// Compares plain pointers, so it still holds while the window is being destroyed and
// FloatingWindow() already gives null because the cast fails.
bool TDockableToolbar::Floating() const {
  return FFloatingWindow && parentWidget() == FFloatingWindow.data();
}

void TDockableToolbar::ManualFloat(const QRect& screenRect) {
  TFloatingToolWindow* window = FloatingWindow();
  if (!window) FFloatingWindow = window = new TFloatingToolWindow(this);
  window->move(screenRect.topLeft());
  if (!Floating()) {
    // Host re-parents the toolbar, so the old bar has to be remembered first; it is realigned
    // afterwards to close the gap left behind.
    QWidget* oldParent = parentWidget();
    window->Host();
    if (auto* bar = qobject_cast<TDockControlBar*>(oldParent)) bar->Realign();
  }
  window->FitToolbar();
  if (!isHidden()) window->ShowInactive();
}

void TDockableToolbar::ManualDock(TDockControlBar* bar) {
  if (!bar || parentWidget() == bar) return;
  // setParent hides a widget and puts it at (0, 0), so both the shown state and the place are
  // saved before it and restored after. isHidden rather than isVisible keeps a toolbar shown even
  // when its window is not on screen yet.
  const bool shown = !isHidden();
  const QPoint place = pos();
  setParent(bar);
  move(place);
  if (FFloatingWindow) FFloatingWindow->hide();
  if (shown) show();
  bar->Realign();
}

QPoint TDockableToolbar::LayoutPosition() const { return Floating() ? FFloatingWindow->pos() : pos(); }

// Only moves; a docked toolbar's bar is not realigned here, so that is left to the caller.
void TDockableToolbar::SetLayoutPosition(const QPoint& position) {
  if (Floating())
    FFloatingWindow->move(position);
  else
    move(position);
}

void TDockableToolbar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || DragMode != TDragMode::Automatic) return QWidget::mousePressEvent(event);
  FDrag = std::make_unique<TToolbarDrag>(this, event->globalPosition().toPoint(), event->position().toPoint());
}

void TDockableToolbar::mouseMoveEvent(QMouseEvent* event) {
  if (FDrag) FDrag->Move(event->globalPosition().toPoint());
}

void TDockableToolbar::mouseReleaseEvent(QMouseEvent* event) {
  if (!FDrag || event->button() != Qt::LeftButton) return;
  // The drop may re-parent this toolbar; the drag object goes first.
  std::unique_ptr<TToolbarDrag> drag = std::move(FDrag);
  drag->Drop(event->globalPosition().toPoint());
}

void TDockableToolbar::contextMenuEvent(QContextMenuEvent* event) {
  if (!PopupMenu) return QWidget::contextMenuEvent(event);
  ShowToolbarPopup(PopupMenu, this, event->globalPos());
}

std::vector<TDockableToolbar*> OwnedToolbars(const QWidget* owner) {
  std::vector<TDockableToolbar*> toolbars;
  if (!owner) return toolbars;
  // The search is recursive and so finds docked toolbars as well as those inside floating windows,
  // which are children of the owner. It can also meet toolbars of nested windows, hence the owner
  // test. Re-parenting changes the tree order, hence the sort by sequence.
  for (TDockableToolbar* toolbar : owner->findChildren<TDockableToolbar*>())
    if (toolbar->Owner() == owner) toolbars.push_back(toolbar);
  std::sort(toolbars.begin(), toolbars.end(),
            [](const TDockableToolbar* a, const TDockableToolbar* b) { return a->Sequence() < b->Sequence(); });
  return toolbars;
}

}  // namespace orvix
