/*
 * Builds the toolbars menu anew from the present state of a window and carries out its items.
 * ShowToolbarPopup notes where the click fell and opens the menu; for the shared pop-up menu
 * aboutToShow then leads through ToolbarPopupMenuPopup to FillToolbarsMenu. That finds the window,
 * its first visible control bar and the bar's toolbar set, and adds the items. Each item holds
 * guarded pointers to its toolbar or set, and its trigger ends in ToolbarsMenuClick, which acts by
 * the item's tag.
 */
#include "toolbars/toolbars_menu.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "toolbars/dock_control_bar.h"
#include "toolbars/doc_toolbars.h"
#include "toolbars/dockable_toolbar.h"
#include "toolbars/floating_tool_window.h"
#include "toolbars/texts.h"

namespace orvix {
namespace {

QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Where and on what the pop-up menu was last opened.
struct TPopupOrigin {
  QPointer<QWidget> Component;
  QPoint Global;
  // False until the first ShowToolbarPopup; until then the cursor's place serves instead of
  // Global.
  bool Known = false;
};

TPopupOrigin& PopupOrigin() {
  static TPopupOrigin origin;
  return origin;
}

// The nearest toolbar or control bar up the parent chain names the owner, which also holds for a
// toolbar inside a floating window. Any other widget yields its top-level window, and null yields
// null.
QWidget* OwnerOf(QWidget* Widget) {
  for (QWidget* w = Widget; w; w = w->parentWidget()) {
    if (auto* toolbar = qobject_cast<TDockableToolbar*>(w)) return toolbar->Owner();
    if (auto* bar = qobject_cast<TDockControlBar*>(w)) return bar->Owner();
  }
  return Widget ? Widget->window() : nullptr;
}

// The window a menu item belongs to: the window its menu hangs from, else the
// active window, else the one the pop-up menu was opened on. A floating
// toolbar's window stands for the window that owns the toolbar.
QWidget* MenuWindow(QMenu* Item) {
  // A QMenu is itself a window in Qt, so the menus on the way up are passed over until a real
  // window is found.
  for (QObject* p = Item->parent(); p; p = p->parent()) {
    auto* widget = qobject_cast<QWidget*>(p);
    if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) return widget;
  }
  QWidget* window = QApplication::activeWindow();
  if (!window && Item == ToolbarPopupMenu()) window = OwnerOf(PopupOrigin().Component);
  if (auto* floating = qobject_cast<TFloatingToolWindow*>(window))
    window = floating->Toolbar() ? floating->Toolbar()->Owner() : nullptr;
  return window;
}

TDockControlBar* FirstVisibleBar(QWidget* Window) {
  // findChildren searches the whole tree, hence the owner test. isVisibleTo asks whether the bar
  // would show together with Window, so it also holds while Window is not on screen.
  for (TDockControlBar* bar : Window->findChildren<TDockControlBar*>())
    if (bar->Owner() == Window && bar->isVisibleTo(Window)) return bar;
  return nullptr;
}

void ClearItems(QMenu* Item) {
  const QList<QAction*> actions = Item->actions();
  // Works on a copy of the list, as removeAction changes the menu's own. Only actions and
  // sub-menus parented to Item are deleted; others are merely taken out.
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    QAction* action = *it;
    Item->removeAction(action);
    // A sub-menu's own action goes with the sub-menu.
    QMenu* submenu = action->menu();
    if (submenu && submenu->parent() == Item)
      delete submenu;
    else if (action->parent() == Item)
      delete action;
  }
}

TToolbarsMenuAction* AddCommand(QMenu* Menu, const char* Caption, int Image, TToolbarsMenuTag Tag,
                                TDocToolbars* Set) {
  auto* action = new TToolbarsMenuAction(Text(Caption), Menu);
  if (const auto& images = ToolbarsMenuImages().ImageList) action->setIcon(images(Image));
  action->Tag = Tag;
  action->ToolbarSet = Set;
  QObject::connect(action, &QAction::triggered, action, [action] { ToolbarsMenuClick(action); });
  Menu->addAction(action);
  return action;
}

void AddToolbarItem(QMenu* Item, TDockableToolbar* Listed, TDockableToolbar* Bold) {
  auto* action = new TToolbarsMenuAction(Listed->Caption(), Item);
  action->setCheckable(true);
  // isHidden is the toolbar's own state, so a toolbar is still checked when only its window is not
  // shown.
  action->setChecked(!Listed->isHidden());
  // This toolbar, matched by name in any letter case, is listed but greyed, so it cannot be hidden
  // from the menu.
  action->setEnabled(Listed->objectName().toUpper() != QStringLiteral("TOOLBARMENU"));
  action->Toolbar = Listed;
  QObject::connect(action, &QAction::triggered, action, [action] { ToolbarsMenuClick(action); });
  Item->addAction(action);
  if (Listed == Bold) Item->setDefaultAction(action);
}

void AddLayoutMenu(QMenu* Item, TDocToolbars* Set) {
  const TToolbarsMenuImages& images = ToolbarsMenuImages();
  // Item as the parent is what lets ClearItems delete the sub-menu and its commands at the next
  // rebuild.
  auto* layout = new QMenu(Text(toolbar_texts::MenuLayout), Item);
  if (images.ImageList) layout->setIcon(images.ImageList(images.LayoutImageIndex));
  AddCommand(layout, toolbar_texts::MenuDefaultLayout, images.DefaultLayoutImageIndex, TToolbarsMenuTag::DefaultLayout,
             Set);
  layout->addSeparator();
  AddCommand(layout, toolbar_texts::MenuSwitchOff, images.SwitchOffImageIndex, TToolbarsMenuTag::SwitchOff, Set);
  AddCommand(layout, toolbar_texts::MenuSwitchOn, images.SwitchOnImageIndex, TToolbarsMenuTag::SwitchOn, Set);
  Item->addMenu(layout);
}

}  // namespace

TToolbarsMenuImages& ToolbarsMenuImages() {
  static TToolbarsMenuImages images;
  return images;
}

QMenu* ToolbarPopupMenu() {
  // Lives as long as the application; every opening rebuilds its items.
  static QPointer<QMenu> menu;
  if (!menu) {
    // Made without a parent, so MenuWindow finds no window above it and goes on to the active
    // window or the pop-up's origin.
    menu = new QMenu;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [] { ToolbarPopupMenuPopup(); });
  }
  return menu;
}

void FillToolbarsMenu(QMenu* Item, TDockableToolbar* Toolbar) {
  // Cleared before the checks below, so a window without a visible bar or a toolbar set gets an
  // empty menu rather than stale items.
  ClearItems(Item);
  Item->setDefaultAction(nullptr);
  QWidget* window = MenuWindow(Item);
  if (!window) return;
  TDockControlBar* bar = FirstVisibleBar(window);
  auto* set = bar ? qobject_cast<TDocToolbars*>(bar->ToolbarSet.data()) : nullptr;
  if (!set) return;
  set->CaptureLayout();
  // EnabledFlag ignores the parents, so a disabled window does not empty the list.
  for (TDockableToolbar* listed : OwnedToolbars(bar->Owner()))
    if (listed->EnabledFlag()) AddToolbarItem(Item, listed, Toolbar);
  Item->addSeparator();
  AddLayoutMenu(Item, set);
}

void ToolbarsMenuClick(QAction* Sender) {
  auto* item = qobject_cast<TToolbarsMenuAction*>(Sender);
  if (!item) return;
  switch (item->Tag) {
    case TToolbarsMenuTag::Toolbar:
      // Toggles by the toolbar's state at the click, not by the item's check mark, which Qt has
      // already flipped by then.
      if (item->Toolbar) SetToolbarVisible(item->Toolbar, item->Toolbar->isHidden());
      break;
    case TToolbarsMenuTag::DefaultLayout:
      if (item->ToolbarSet) item->ToolbarSet->RestoreDefaultLayout();
      break;
    case TToolbarsMenuTag::SwitchOff:
      if (item->ToolbarSet) item->ToolbarSet->SwitchAllToolbars(false);
      break;
    case TToolbarsMenuTag::SwitchOn:
      if (item->ToolbarSet) item->ToolbarSet->SwitchAllToolbars(true);
      break;
  }
}

void ToolbarPopupMenuPopup() {
  const TPopupOrigin& origin = PopupOrigin();
  const QPoint global = origin.Known ? origin.Global : QCursor::pos();
  // The click may land on a button, so the loop below climbs to the toolbar around it. With none
  // found, no item is shown bold.
  QWidget* under = QApplication::widgetAt(global);
  if (!under) under = origin.Component;
  TDockableToolbar* toolbar = nullptr;
  for (QWidget* w = under; w && !toolbar; w = w->parentWidget()) toolbar = qobject_cast<TDockableToolbar*>(w);
  FillToolbarsMenu(ToolbarPopupMenu(), toolbar);
}

void ShowToolbarPopup(QMenu* Menu, QWidget* Component, const QPoint& Global) {
  // Must be stored before popup, which emits aboutToShow, and filling the shared menu reads it.
  PopupOrigin() = {Component, Global, true};
  Menu->popup(Global);
}

}  // namespace orvix
