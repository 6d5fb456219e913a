#pragma once
// The toolbars menu: the window's dockable toolbars with check marks, then
// the "Раскладка" sub-menu (default layout, all off, all on). Shown as the View
// menu's toolbars item and as the pop-up menu of the control bar and its toolbars.

#include <functional>

#include <QAction>
#include <QIcon>
#include <QPointer>

#include "toolbars/doc_toolbars.h"
#include "toolbars/dockable_toolbar.h"

namespace orvix {

// What an item of the toolbars menu does when chosen.
enum class TToolbarsMenuTag { Toolbar = 0, DefaultLayout = -1, SwitchOff = -2, SwitchOn = -3 };

// An item of the toolbars menu: what it stands for until the menu is rebuilt.
class TToolbarsMenuAction : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  TToolbarsMenuTag Tag = TToolbarsMenuTag::Toolbar;
  QPointer<TDockableToolbar> Toolbar;
  QPointer<TDocToolbars> ToolbarSet;
};

// The images of the "Раскладка" items: a window gives its image list and indexes.
struct TToolbarsMenuImages {
  std::function<QIcon(int index)> ImageList;
  int LayoutImageIndex = 1233;
  int DefaultLayoutImageIndex = 1236;
  int SwitchOffImageIndex = 1235;
  int SwitchOnImageIndex = 1234;
};
TToolbarsMenuImages& ToolbarsMenuImages();

// The pop-up menu shared by every attached control bar and its toolbars.
QMenu* ToolbarPopupMenu();

// Replaces the items of Item by the toolbars menu of the window Item belongs
// to; Toolbar (the one a pop-up was opened on, or null) is shown bold.
void FillToolbarsMenu(QMenu* item, TDockableToolbar* toolbar);
// What choosing an item of the toolbars menu does.
void ToolbarsMenuClick(QAction* sender);
// Fills the pop-up menu for the toolbar under the place it was opened at.
void ToolbarPopupMenuPopup();
// Opens the pop-up menu for a right click on Component at a screen point.
void ShowToolbarPopup(QMenu* menu, QWidget* component, const QPoint& global);

}  // namespace orvix
