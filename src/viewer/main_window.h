#pragma once
// TOrvixViewerForm: the program's only window — layer list, map, toolbars,
// main menu and a two-panel status bar. Creating it loads the packed map
// from the program's own data resource, asks for the map's password and
// fills the window from the document.

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>

#include "base/stream.h"
#include "document/layer_roles.h"
#include "document/map_crs_record.h"
#include "document/map_overview.h"
#include "geometry/flat_types.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QTimer;

namespace orvix {

class TDockControlBar;
class TDockableToolbar;
class TDocToolbars;
class TEarthSettings;
struct TMeasureUnits;
class TFirstViewFit;
class TLayerListModel;
class TMapViewer;
class TNavigationCommands;
class TPrintCommands;
class TStorage;
class TStorageManager;
namespace texts {
struct TActionText;
}

// What the window takes from its surroundings; tests replace both.
struct TViewerStartup {
  // The packed map's zlib stream; null when the program carries none.
  std::function<std::unique_ptr<TStream>()> OpenResource;
  // The password check: true when the map may be shown; on false the
  // application has been asked to end.
  std::function<bool(const QString& title, const std::string& password)> Unlock;
  // The exact texts carried beside the map; none (or null) when there are none.
  std::function<std::unique_ptr<TStream>()> OpenFullTexts = nullptr;
  // The map's coordinate system; nothing known when not set.
  std::function<TMapCrsResource()> ReadCrs = {};
  // The name of the file carrying the map, for messages; empty: unknown.
  QString FileName = {};
  // Ends the program after the map could not be read; null: the window
  // stays, saying so (tests).
  std::function<void()> EndProgram = nullptr;
  // The overview shown while the map is read; none (or null): the window
  // waits for the map.
  std::function<std::optional<TMapOverview>()> ReadOverview = {};
  // Which layers belong to another's list entry, for a map of so many layers;
  // none (or no function): every layer is an entry of its own.
  std::function<std::optional<TLayerRoles>(int layerCount)> ReadLayerRoles = {};
  // The program's own resource and the interactive password prompt.
  static TViewerStartup Standard();
};

class TOrvixViewerForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TOrvixViewerForm(TViewerStartup startup = TViewerStartup::Standard(),
                            QWidget* parent = nullptr);
  ~TOrvixViewerForm() override;

  TMapViewer* MapViewer;
  QListView* ListView;
  // The list's rows: its layers, read from the document as they are shown.
  TLayerListModel* LayerList;
  QSplitter* Splitter;
  QLabel* StatusPanels[2];
  TDockControlBar* ControlBar;
  TDockableToolbar* ToolbarMode;  // "ToolBar"
  TDockableToolbar* ToolbarMap;   // "ToolBar3"
  TDockableToolbar* ToolbarHelp;  // "ToolBar2"
  // The toolbar set over ControlBar; writes the toolbar layout when freed.
  std::unique_ptr<TDocToolbars> Toolbars;
  // False until FormCreate has filled the layer list.
  bool Initialized = false;
  // The map could not be read: the window shows nothing and says so.
  bool LoadFailed = false;
  // Window placement, list width and hint settings kept between starts.
  TStorageManager* StorageManager = nullptr;
  TStorage* Storage = nullptr;

  QAction* ModeInfo;
  QAction* ModeZoomIn;
  QAction* ModeZoomOut;
  QAction* ModePan;
  QAction* ModeDistance;
  QAction* ModeSquare;
  QAction* HelpAbout;
  QAction* HelpHelp;
  QAction* MapZoomIn;
  QAction* MapZoomOut;
  QAction* MapZoomToMap;
  QAction* Print;
  QAction* MapPrintPreview;
  TPrintCommands* PrintCommands;
  QAction* MapLastView;
  QAction* MapNextView;
  TNavigationCommands* Navigation;
  QAction* MapFind;
  QAction* MapGoTo;
  QAction* ViewScaleBar;
  QAction* MapCopyInfo;
  QAction* MapCopyImage;
  QAction* ViewStatusbar;
  QAction* CommonExit;
  // How the pointer's position is written, and measures in the plane.
  TEarthSettings* EarthSettings;
  QAction* ViewDegrees;
  QAction* ViewDegreesMinutes;
  QAction* ViewMapUnits;
  QAction* ModeMeasureOnPlane;

  // Loads the packed map on another thread while the rest of the window is
  // built; FormCreate waits for it.
  std::future<void> StartLoading(bool withPictures = false);
  void FormCreate(std::future<void>& loading);
  // While the overview is shown: waits for the map with the busy cursor and
  // fills the window from it; nothing once the map is there.
  void WaitForDocument();
  // Whether the overview stands in for the map still being read.
  bool Loading() const { return FLoading.valid(); }
  void FormShow();
  // A check box of the layer list was switched.
  void ListViewChange(int layer, bool checked);
  // The selection of the layer list changed.
  void ListViewClick();
  // Checks, enables and disables the actions from the state of the map.
  void ActionListUpdate();
  void MapViewerModeChange();
  void MapViewerCursorPosChange(const TFlatPoint& flatPos);
  void MapViewerMeasureDistance(double length, double lastLength);
  void MapViewerMeasureSquare(double square, double perimeter);
  // A toolbar band is exactly as wide as its shown buttons.
  void ControlBarBandInfo(QWidget* control, int& preferredSize);
  // The View menu opens: its toolbars item is filled from the toolbar set.
  void N15Click();
  // Used while no placement has been saved: the work area, maximised.
  void StorageGetDefaultWindowPos(QRect& windowPos);
  void StorageGetDefaultWindowState(Qt::WindowState& windowState);
  // The chosen properties the storage keeps.
  static QStringList StoredPropNames();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QAction* MakeAction(const texts::TActionText& text, const std::function<void()>& execute);
  void CreateActions();
  void CreateEarthActions();
  void UpdateEarthActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateToolbarSet();
  void CreateStatusBar();
  void CreateStorage();
  void FillLayerList();
  void MapLoadFailed(const std::exception_ptr& error);
  void SetStatusText(int panel, const QString& text);
  TMeasureUnits MeasureUnits() const;
  void HelpHelpExecute();
  bool ShowOverview(std::future<void>& loading);
  void FinishLoading();
  void ShowFullTextsState();
  void HelpAboutExecute();

  // Sets the layer's Visible and that of the layers it owns.
  void SetEntryVisible(int entry, bool visible);

  TViewerStartup FStartup;
  TLayerRoles FRoles;
  QMenu* FToolbarsMenu = nullptr;
  // The mode actions in the order of the viewer's mode numbers.
  std::array<QAction*, 6> FModeActions{};
  QTimer* FActionUpdater = nullptr;
  TFirstViewFit* FFirstView = nullptr;
  bool FShown = false;
  // The map being read behind the overview; invalid once it is there.
  std::future<void> FLoading;
  QTimer* FLoadingPoll = nullptr;
};

}  // namespace orvix
