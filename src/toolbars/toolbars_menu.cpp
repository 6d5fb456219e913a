/*
 * Rebuilds the toolbars menu of a window at each fill and carries out the item chosen from it. For
 * the shared pop-up, ShowToolbarPopup records the place and widget first; the menu's aboutToShow
 * then runs ToolbarPopupMenuPopup, which looks for a toolbar at that place and calls
 * FillToolbarsMenu. Filling clears the menu, finds its window, takes that window's first visible
 * control bar and gets the toolbar set from the bar. Items keep their tag and target in guarded
 * pointers, so ToolbarsMenuClick needs nothing but the action it is given.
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

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Where and on what the pop-up menu was last opened.
struct TPopupOrigin {
  // Guarded, as the clicked widget may be destroyed while the origin is still kept; it then reads
  // as null.
  QPointer<QWidget> Component;
  QPoint Global;
  bool Known = false;
};

TPopupOrigin& PopupOrigin() {
  static TPopupOrigin origin;
  return origin;
}

// Climbs from the widget itself to the nearest toolbar or control bar and returns that one's
// owner. Only a widget inside neither falls back to its own top-level window; null gives null.
QWidget* OwnerOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* toolbar = qobject_cast<TDockableToolbar*>(w)) return toolbar->Owner();
    if (auto* bar = qobject_cast<TDockControlBar*>(w)) return bar->Owner();
  }
  return widget ? widget->window() : nullptr;
}

// The window a menu item belongs to: the window its menu hangs from, else the
// active window, else the one the pop-up menu was opened on. A floating
// toolbar's window stands for the window that owns the toolbar.
QWidget* MenuWindow(QMenu* item) {
  for (QObject* p = item->parent(); p; p = p->parent()) {
    auto* widget = qobject_cast<QWidget*>(p);
    // A QMenu is a window of its own, so without the last test a sub-menu would stop at its parent
    // menu and never reach the real window.
    if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) return widget;
  }
  QWidget* window = QApplication::activeWindow();
  // No window is active while another application has the focus; the recorded widget then tells
  // whose toolbars to list.
  if (!window && item == ToolbarPopupMenu()) window = OwnerOf(PopupOrigin().Component);
  // A tool window that holds no toolbar gives null, which leaves the menu empty.
  if (auto* floating = qobject_cast<TFloatingToolWindow*>(window))
    window = floating->Toolbar() ? floating->Toolbar()->Owner() : nullptr;
  return window;
}

TDockControlBar* FirstVisibleBar(QWidget* window) {
  // isVisibleTo asks whether the bar would show if the window did, so a window that is itself
  // hidden still finds its bar. The owner test skips bars nested in this window that belong to
  // another one.
  for (TDockControlBar* bar : window->findChildren<TDockControlBar*>())
    if (bar->Owner() == window && bar->isVisibleTo(window)) return bar;
  return nullptr;
}

void ClearItems(QMenu* item) {
  // Works on a copy of the list, because removeAction changes the menu's own.
  const QList<QAction*> actions = item->actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    QAction* action = *it;
    item->removeAction(action);
    // A sub-menu's own action goes with the sub-menu.
    QMenu* submenu = action->menu();
    // Only what the menu owns is deleted; an action or sub-menu with another parent is merely
    // taken out and stays with its owner.
    if (submenu && submenu->parent() == item)
      delete submenu;
    else if (action->parent() == item)
      delete action;
  }
}

TToolbarsMenuAction* AddCommand(QMenu* menu, const char* caption, int image, TToolbarsMenuTag tag,
                                TDocToolbars* set) {
  auto* action = new TToolbarsMenuAction(Text(caption), menu);
  // Without an image list the item has no icon, whatever its index.
  if (const auto& images = ToolbarsMenuImages().ImageList) action->setIcon(images(image));
  action->Tag = tag;
  action->ToolbarSet = set;
  // The action is also the context of its connection, so the handler goes when ClearItems deletes
  // the action.
  QObject::connect(action, &QAction::triggered, action, [action] { ToolbarsMenuClick(action); });
  menu->addAction(action);
  return action;
}

void AddToolbarItem(QMenu* item, TDockableToolbar* listed, TDockableToolbar* bold) {
  auto* action = new TToolbarsMenuAction(listed->Caption(), item);
  action->setCheckable(true);
  // isHidden tells the toolbar's own state; isVisible would also be false for a shown toolbar
  // whose window is hidden.
  action->setChecked(!listed->isHidden());
  // The toolbar of this name, in upper or lower case, is listed but cannot be switched from the
  // menu.
  action->setEnabled(listed->objectName().toUpper() != QStringLiteral("TOOLBARMENU"));
  action->Toolbar = listed;
  QObject::connect(action, &QAction::triggered, action, [action] { ToolbarsMenuClick(action); });
  item->addAction(action);
  if (listed == bold) item->setDefaultAction(action);
}

void AddLayoutMenu(QMenu* item, TDocToolbars* set) {
  const TToolbarsMenuImages& images = ToolbarsMenuImages();
  auto* layout = new QMenu(Text(toolbar_texts::kMenuLayout), item);
  if (images.ImageList) layout->setIcon(images.ImageList(images.LayoutImageIndex));
  AddCommand(layout, toolbar_texts::kMenuDefaultLayout, images.DefaultLayoutImageIndex, TToolbarsMenuTag::DefaultLayout,
             set);
  layout->addSeparator();
  AddCommand(layout, toolbar_texts::kMenuSwitchOff, images.SwitchOffImageIndex, TToolbarsMenuTag::SwitchOff, set);
  AddCommand(layout, toolbar_texts::kMenuSwitchOn, images.SwitchOnImageIndex, TToolbarsMenuTag::SwitchOn, set);
  item->addMenu(layout);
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
    menu = new QMenu;
    // Connected once, when the menu is created; connecting at each call would fill the menu
    // several times per opening.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [] { ToolbarPopupMenuPopup(); });
  }
  return menu;
}

void FillToolbarsMenu(QMenu* item, TDockableToolbar* toolbar) {
  // Cleared before the window is looked up, so each early return below leaves an empty menu rather
  // than the items of another window.
  ClearItems(item);
  item->setDefaultAction(nullptr);
  QWidget* window = MenuWindow(item);
  if (!window) return;
  TDockControlBar* bar = FirstVisibleBar(window);
  auto* set = bar ? qobject_cast<TDocToolbars*>(bar->ToolbarSet.data()) : nullptr;
  if (!set) return;
  set->CaptureLayout();
  for (TDockableToolbar* listed : OwnedToolbars(bar->Owner()))
    if (listed->EnabledFlag()) AddToolbarItem(item, listed, toolbar);
  item->addSeparator();
  AddLayoutMenu(item, set);
}

void ToolbarsMenuClick(QAction* sender) {
  auto* item = qobject_cast<TToolbarsMenuAction*>(sender);
  if (!item) return;
  switch (item->Tag) {
    case TToolbarsMenuTag::Toolbar:
      // Goes by the toolbar's present state, not by the check mark, which Qt has already flipped
      // when triggered arrives.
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
  QWidget* under = QApplication::widgetAt(global);
  // No widget of this application at the point: the clicked one serves as the starting place.
  if (!under) under = origin.Component;
  TDockableToolbar* toolbar = nullptr;
  // Ends at the nearest enclosing toolbar; on bare control bar it stays null and no item is shown
  // bold.
  for (QWidget* w = under; w && !toolbar; w = w->parentWidget()) toolbar = qobject_cast<TDockableToolbar*>(w);
  FillToolbarsMenu(ToolbarPopupMenu(), toolbar);
}

void ShowToolbarPopup(QMenu* menu, QWidget* component, const QPoint& global) {
  // Must precede popup(), which emits aboutToShow and so reads the origin at once.
  PopupOrigin() = {component, global, true};
  menu->popup(global);
}

}  // namespace orvix
