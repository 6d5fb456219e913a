#pragma once
// A window with a control bar and the three toolbars of the viewer's main
// window, declared at their places: "Режим" at 11, "Карта" at 178 and
// "Помощь" at 330, all on the first row.

#include <QAction>
#include <QWidget>

#include "storage/registry.h"
#include "toolbars/dock_control_bar.h"
#include "toolbars/doc_toolbars.h"
#include "toolbars/dockable_toolbar.h"

namespace orvix::test {

class TToolbarForm : public QWidget {
  Q_OBJECT
public:
  TToolbarForm();
  ~TToolbarForm() override;

  TDockControlBar* Bar;
  TDockableToolbar* Mode;  // "ToolBar"
  TDockableToolbar* Help;  // "ToolBar2"
  TDockableToolbar* Map;   // "ToolBar3"
  QAction* LastView = nullptr;  // the last button of "Карта"
  std::unique_ptr<TDocToolbars> Toolbars;

private:
  TDockableToolbar* MakeToolbar(const char* Name, const char* Caption, const char* Buttons, QPoint Place);
};

// A second window class, for defaults that must stay apart.
class TOtherToolbarForm : public TToolbarForm {
  Q_OBJECT
public:
  // Attached again once the window is of its final class.
  TOtherToolbarForm() { Toolbars = std::make_unique<TDocToolbars>(Bar); }
};

// Points the toolbar storage at a registry in memory for one test.
class TScopedToolbarStorage {
public:
  explicit TScopedToolbarStorage(std::string ManagerKey = "Software\\OrvixSoft\\OrvixViewer\\5.0\\");
  ~TScopedToolbarStorage();
  TMemoryRegistry Registry;
};

}  // namespace orvix::test
