// The main window's control bar, its three dockable toolbars and the toolbar
// set over them.

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "toolbars/doc_toolbars.h"
#include "toolbars/dock_control_bar.h"
#include "toolbars/dockable_toolbar.h"
#include "toolbars/toolbars_menu.h"
#include "viewer/image_list.h"
#include "viewer/main_window.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

// A floating place stored on another screen set-up comes back onto a screen.
void KeepFloatingOnScreen(TDocToolbars& set) {
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  for (int i = 0; i < set.Count(); ++i) {
    TFixedToolbar& entry = set.Toolbars(i);
    const QPoint place(entry.Position.X, entry.Position.Y);
    if (!entry.Floating || QGuiApplication::screenAt(place)) continue;
    const QRect area = primary->availableGeometry();
    entry.Position = {std::clamp(place.x(), area.left(), area.right() - 40),
                      std::clamp(place.y(), area.top(), area.bottom() - 40)};
  }
}

}  // namespace

void TOrvixViewerForm::CreateToolbars() {
  // The bar sits above the layer list and the map, below the menu.
  ControlBar = new TDockControlBar(this);
  ControlBar->OnBandInfo = [this](TDockControlBar&, QWidget* control, QMargins&, int& preferredSize, int&) {
    ControlBarBandInfo(control, preferredSize);
  };
  auto* client = new QWidget;
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ControlBar);
  layout->addWidget(takeCentralWidget(), 1);
  setCentralWidget(client);

  auto bar = [this](const char* name, const char* caption, QPoint place, std::initializer_list<QAction*> actions) {
    auto* toolbar = new TDockableToolbar(this, QString::fromLatin1(name), QString::fromUtf8(caption));
    for (QAction* a : actions) {
      if (a)
        toolbar->AddButton(a);
      else
        toolbar->AddSeparator();
    }
    toolbar->setParent(ControlBar);
    toolbar->move(place);
    return toolbar;
  };
  // Component order, which the toolbar set and the toolbars menu follow.
  ToolbarMode = bar("ToolBar", texts::kToolbarMode, {11, 2},
                    {ModeInfo, nullptr, ModeZoomIn, ModeZoomOut, ModePan, nullptr, ModeDistance, ModeSquare});
  ToolbarHelp = bar("ToolBar2", texts::kToolbarHelp, {330, 2}, {HelpHelp, nullptr, HelpAbout});
  ToolbarMap = bar("ToolBar3", texts::kToolbarMap, {178, 2},
                   {Print, nullptr, MapZoomIn, MapZoomOut, nullptr, MapZoomToMap, nullptr, MapLastView, MapNextView, nullptr, MapFind});
  ToolbarMap->DragMode = TDragMode::Manual;
  ControlBar->StickControls();
  CreateToolbarSet();
}

void TOrvixViewerForm::CreateToolbarSet() {
  Toolbars = std::make_unique<TDocToolbars>(ControlBar);
  ToolbarsMenuImages() = {[](int index) { return TImageList::Actions().Icon(index); }, 18, 21, 20, 19};
  // The layout the user left at the last exit, when there is a readable one.
  if (Toolbars->LoadFromRegistry()) {
    KeepFloatingOnScreen(*Toolbars);
    Toolbars->ApplyLayout();
  } else {
    Toolbars->CaptureLayout();
  }
}

void TOrvixViewerForm::ControlBarBandInfo(QWidget* control, int& preferredSize) {
  int right = 0;
  for (const QObject* child : control->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget && !widget->isWindow() && !widget->isHidden()) right = std::max(right, widget->x() + widget->width());
  }
  preferredSize = right;
}

void TOrvixViewerForm::N15Click() { FillToolbarsMenu(FToolbarsMenu, nullptr); }

}  // namespace orvix
