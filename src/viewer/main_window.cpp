#include "viewer/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

#include <system_error>

#include "base/errors.h"
#include "container/zoom_animation.h"
#include "document/data_resource.h"
#include "document/full_texts.h"
#include "document/map_viewer_data.h"
#include "storage/storage.h"
#include "toolbars/doc_toolbars.h"
#include "viewer/about_window.h"
#include "viewer/application.h"
#include "viewer/copy_commands.h"
#include "viewer/earth_settings.h"
#include "viewer/earth_texts.h"
#include "viewer/first_view.h"
#include "viewer/help_window.h"
#include "viewer/hint_rules.h"
#include "viewer/image_list.h"
#include "viewer/layer_list_model.h"
#include "viewer/load_failure.h"
#include "viewer/map_find.h"
#include "viewer/map_icon.h"
#include "viewer/map_keys.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"
#include "viewer/overview_picture.h"
#include "viewer/password_form.h"
#include "viewer/print_commands.h"
#include "viewer/shown_text.h"
#include "viewer/simple_message.h"
#include "viewer/system_colors.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

constexpr int kLayerListWidth = 185;
constexpr int kUniformRowsFrom = 10000;
constexpr int kActionUpdateIntervalMs = 200;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Numbers in the user's notation without group separators.
QLocale NumberLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

std::string DecimalSeparator() { return QString(QLocale().decimalPoint()).toStdString(); }

}  // namespace

TViewerStartup TViewerStartup::Standard() {
  return {[] { return OpenOwnDataResource(kViewerDataResourceName); },
          [](const QString& title, const std::string& password) {
            return UnlockMap(title, password);
          },
          [] { return OpenOwnDataResource(kFullTextsResourceName); },
          [] { return ReadOwnMapCrs(); },
          OwnMapFileName(),
          RequestApplicationEnd,
          [] { return ReadOwnMapOverview(); },
          [](int layerCount) { return ReadOwnLayerRoles(layerCount); }};
}

TOrvixViewerForm::TOrvixViewerForm(TViewerStartup startup, QWidget* parent)
    : QMainWindow(parent), FStartup(std::move(startup)) {
  setWindowTitle(Text(texts::kDesignCaption));
  resize(624, 398);

  MapViewer = new TMapViewer;
  // A damaged overview is none: the window then waits for the map.
  std::optional<TMapOverview> overview = FStartup.ReadOverview ? FStartup.ReadOverview() : std::nullopt;
  // Nothing built before FormCreate reads the document.
  std::future<void> loading = StartLoading(overview.has_value());
  if (overview) MapViewer->ShowOverview(std::make_shared<TOverviewPicture>(std::move(*overview)));
  LayerList = new TLayerListModel(this);
  ListView = new QListView;
  ListView->setModel(LayerList);
  ListView->setViewMode(QListView::ListMode);
  ListView->setIconSize(TImageList::ImageSize());
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->viewport()->installEventFilter(this);
  Splitter = new QSplitter(Qt::Horizontal);
  Splitter->setOpaqueResize(true);
  Splitter->addWidget(ListView);
  Splitter->addWidget(MapViewer);
  Splitter->setStretchFactor(1, 1);
  Splitter->setCollapsible(1, false);
  Splitter->setSizes({kLayerListWidth, width() - kLayerListWidth});
  setCentralWidget(Splitter);

  new THintRules(*this);
  new TMapKeys(*MapViewer, *this);
  CreateActions();
  CreateMenus();
  CreateToolbars();
  CreateStatusBar();

  LayerList->OnCheckChange = [this](TLayerListModel&, int layer, bool checked) { ListViewChange(layer, checked); };
  connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (Initialized) ListViewClick();
  });
  MapViewer->OnModeChange = [this](TCustomContainer&) { MapViewerModeChange(); };
  MapViewer->OnCursorPosChange = [this](TCustomContainer&, const TFlatPoint& p) {
    MapViewerCursorPosChange(p);
  };
  MapViewer->OnMeasureDistance = [this](TCustomContainer&, double length, double lastLength, double,
                                        double, double, double) {
    MapViewerMeasureDistance(length, lastLength);
  };
  MapViewer->OnMeasureSquare = [this](TCustomContainer&, double square, double perimeter, double,
                                      double, double, double, double) {
    MapViewerMeasureSquare(square, perimeter);
  };

  // Actions are brought up to date while the program idles, as the platform would.
  FActionUpdater = new QTimer(this);
  connect(FActionUpdater, &QTimer::timeout, this, &TOrvixViewerForm::ActionListUpdate);
  FActionUpdater->start(kActionUpdateIntervalMs);

  if (!ShowOverview(loading)) FormCreate(loading);
  CreateStorage();
}

TOrvixViewerForm::~TOrvixViewerForm() {
  // The thread reading the map may not outlive the document.
  if (FLoading.valid()) FLoading.wait();
  if (Storage) Storage->WindowDestroying();
  // The layout is written while every toolbar still exists.
  Toolbars.reset();
  // The children outlive this part of the window: none may call back into it
  // while the base class destroys them.
  ListView->disconnect(this);
  MapViewer->OnModeChange = nullptr;
  MapViewer->OnCursorPosChange = nullptr;
  MapViewer->OnMeasureDistance = nullptr;
  MapViewer->OnMeasureSquare = nullptr;
}

QAction* TOrvixViewerForm::MakeAction(const texts::TActionText& t, const std::function<void()>& execute) {
  auto* action = new QAction(Text(t.Caption), this);
  if (t.Hint)
    action->setToolTip(Text(t.Hint));
  else
    THintRules::MarkWithoutHint(*action);
  if (t.ImageIndex >= 0) action->setIcon(TImageList::Actions().Icon(t.ImageIndex));
  QList<QKeySequence> keys;
  for (const char* key : {t.ShortCut, t.ShortCut2})
    if (key) keys << QKeySequence(QString::fromLatin1(key));
  action->setShortcuts(keys);
  connect(action, &QAction::triggered, this, [this, execute] {
    execute();
    ActionListUpdate();
  });
  addAction(action);
  return action;
}

void TOrvixViewerForm::CreateActions() {
  for (const TViewerMode& m : ViewerModes()) {
    QAction* a = MakeAction(*m.Action, [this, n = m.Number] { MapViewer->SetModeNumber(n); });
    a->setCheckable(true);
    FModeActions[m.Number - 1] = a;
  }
  ModeInfo = FModeActions[0];
  ModeInfo->setChecked(true);
  ModeZoomIn = FModeActions[1];
  ModeZoomOut = FModeActions[2];
  ModePan = FModeActions[3];
  ModeDistance = FModeActions[4];
  ModeSquare = FModeActions[5];
  HelpAbout = MakeAction(texts::kActionHelpAbout, [this] { HelpAboutExecute(); });
  HelpHelp = MakeAction(texts::kActionHelpHelp, [this] { HelpHelpExecute(); });
  MapZoomIn = MakeAction(texts::kActionMapZoomIn, [this] { MapViewer->ZoomInStep(std::nullopt, TZoomMode::zmAnimated, false); });
  MapZoomOut = MakeAction(texts::kActionMapZoomOut, [this] { MapViewer->ZoomOutStep(std::nullopt, TZoomMode::zmAnimated, false); });
  MapZoomToMap = MakeAction(texts::kActionMapZoomToMap, [this] { MapViewer->ZoomToFullExtent(TZoomMode::zmAnimated); });
  PrintCommands = new TPrintCommands(*MapViewer, *this);
  // Printing and searching need the map itself, not its overview.
  Print = MakeAction(texts::kActionPrint, [this] {
    WaitForDocument();
    PrintCommands->PrintExecute();
  });
  MapPrintPreview = MakeAction(texts::kActionMapPrintPreview, [this] {
    WaitForDocument();
    PrintCommands->PrintPreviewExecute();
  });
  MapLastView = MakeAction(texts::kActionMapLastView, [this] { MapViewer->PreviousView(); });
  MapNextView = MakeAction(texts::kActionMapNextView, [this] { MapViewer->NextView(); });
  Navigation = new TNavigationCommands(*MapViewer, *this);
  Navigation->setObjectName(QStringLiteral("Navigation"));
  MapFind = MakeAction(texts::kActionMapFind, [this] {
    WaitForDocument();
    Navigation->FindExecute();
  });
  MapGoTo = MakeAction(texts::kActionMapGoTo, [this] {
    WaitForDocument();
    Navigation->GoToExecute();
  });
  ViewScaleBar = MakeAction(texts::kActionViewScaleBar, [this] { Navigation->SetScaleBarVisible(ViewScaleBar->isChecked()); });
  ViewScaleBar->setCheckable(true);
  MapCopyInfo = MakeAction(texts::kActionMapCopyInfo, [this] { Navigation->Copy().CopyInfo(); });
  MapCopyImage = MakeAction(texts::kActionMapCopyImage, [this] { Navigation->Copy().CopyMapImage(); });
  ViewStatusbar = MakeAction(texts::kActionViewStatusbar,
                             [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  ViewStatusbar->setCheckable(true);
  ViewStatusbar->setChecked(true);
  CommonExit = MakeAction(texts::kActionCommonExit, [this] { close(); });
  CreateEarthActions();
}

void TOrvixViewerForm::CreateEarthActions() {
  EarthSettings = new TEarthSettings(this);
  EarthSettings->setObjectName(QStringLiteral("Earth"));
  EarthSettings->OnChange = [this] { UpdateEarthActions(); };
  auto* notations = new QActionGroup(this);
  const auto notation = [this, notations](const texts::TActionText& t, TPositionNotation n) {
    QAction* a = MakeAction(t, [this, n] { EarthSettings->SetNotation(n); });
    a->setCheckable(true);
    notations->addAction(a);
    return a;
  };
  ViewDegrees = notation(texts::kActionViewDegrees, TPositionNotation::pnDegrees);
  ViewDegreesMinutes = notation(texts::kActionViewDegreesMinutes, TPositionNotation::pnDegreesMinutesSeconds);
  ViewMapUnits = notation(texts::kActionViewMapUnits, TPositionNotation::pnMapUnits);
  ModeMeasureOnPlane = MakeAction(texts::kActionModeMeasureOnPlane,
                                  [this] { EarthSettings->SetMeasureOnPlane(ModeMeasureOnPlane->isChecked()); });
  ModeMeasureOnPlane->setCheckable(true);
  UpdateEarthActions();
}

// Without a known place on the Earth there is nothing to choose.
void TOrvixViewerForm::UpdateEarthActions() {
  const bool earth = MapViewer->Earth() != nullptr;
  MapViewer->MeasureOnPlane = EarthSettings->MeasureOnPlane();
  ModeMeasureOnPlane->setChecked(EarthSettings->MeasureOnPlane());
  const TPositionNotation n = EarthSettings->Notation();
  ViewDegrees->setChecked(n == TPositionNotation::pnDegrees);
  ViewDegreesMinutes->setChecked(n == TPositionNotation::pnDegreesMinutesSeconds);
  ViewMapUnits->setChecked(n == TPositionNotation::pnMapUnits);
  for (QAction* a : {ViewDegrees, ViewDegreesMinutes, ViewMapUnits, ModeMeasureOnPlane}) a->setEnabled(earth);
}

void TOrvixViewerForm::CreateMenus() {
  QMenu* map = menuBar()->addMenu(Text(texts::kMenuMap));
  map->addActions({MapZoomIn, MapZoomOut});
  map->addSeparator();
  map->addAction(MapZoomToMap);
  map->addSeparator();
  map->addActions({MapLastView, MapNextView});
  map->addSeparator();
  map->addActions({MapFind, MapGoTo});
  map->addSeparator();
  map->addActions({MapCopyInfo, MapCopyImage});
  map->addSeparator();
  map->addActions({Print, MapPrintPreview});
  map->addSeparator();
  map->addAction(CommonExit);

  QMenu* mode = menuBar()->addMenu(Text(texts::kMenuMode));
  mode->addAction(ModeInfo);
  mode->addSeparator();
  mode->addActions({ModeZoomIn, ModeZoomOut, ModePan});
  mode->addSeparator();
  mode->addActions({ModeDistance, ModeSquare});
  mode->addSeparator();
  mode->addAction(ModeMeasureOnPlane);

  QMenu* view = menuBar()->addMenu(Text(texts::kMenuView));
  FToolbarsMenu = view->addMenu(TImageList::Actions().Icon(8), Text(texts::kMenuToolbars));
  view->addSeparator();
  view->addAction(ViewStatusbar);
  view->addAction(ViewScaleBar);
  view->addSeparator();
  QMenu* notation = view->addMenu(Text(texts::kMenuPositionNotation));
  notation->addActions({ViewDegrees, ViewDegreesMinutes, ViewMapUnits});
  connect(view, &QMenu::aboutToShow, this, &TOrvixViewerForm::N15Click);

  QMenu* help = menuBar()->addMenu(Text(texts::kMenuHelp));
  help->addAction(HelpHelp);
  help->addSeparator();
  help->addAction(HelpAbout);
}

void TOrvixViewerForm::CreateStatusBar() {
  for (QLabel*& panel : StatusPanels) {
    panel = new QLabel;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
  }
  StatusPanels[0]->setText(Text(texts::kStatusPositionInitial));
  StatusPanels[0]->setFixedWidth(100);
  StatusPanels[1]->setMinimumWidth(50);
  statusBar()->addWidget(StatusPanels[0]);
  statusBar()->addWidget(StatusPanels[1], 1);
  statusBar()->addPermanentWidget(Navigation->ScalePanel());
  Navigation->AttachPositionPanel(*StatusPanels[0]);
}

std::future<void> TOrvixViewerForm::StartLoading(bool withPictures) {
  TMapViewerData& document = *MapViewer->Document();
  document.LayerOverhead = 1024;  // about what an entry of the layer list costs
  auto load = [this, &document, withPictures] {
    {
      // Let go before the pictures are parsed: a mapped resource counts as
      // memory while it is held.
      std::unique_ptr<TStream> resource = FStartup.OpenResource();
      if (!resource) throw EOrvixError(texts::kNoMapResource);
      document.LoadFromStream(*resource);
    }
    if (FStartup.OpenFullTexts) LoadFullTexts(document, FStartup.OpenFullTexts());
    // Behind the overview the pictures are ready before the switch, too.
    if (withPictures) MapViewer->ParseVisiblePictures();
  };
  try {
    return std::async(std::launch::async, load);
  } catch (const std::system_error&) {
    // No thread to be had: the map loads when FormCreate waits for it.
    return std::async(std::launch::deferred, load);
  }
}

void TOrvixViewerForm::FormCreate(std::future<void>& loading) {
  ZoomAnimation().Style = TZoomAnimationStyle::zsStretch;
  try {
    loading.get();
  } catch (...) {
    return MapLoadFailed(std::current_exception());
  }
  try {
    TMapViewerData& document = *MapViewer->Document();
    // A failed check has asked the application to end; the window is still filled.
    // The map's icon is the program's, from the password prompt on.
    const QIcon icon = IconFromIcoBytes(document.Icon);
    if (!icon.isNull()) {
      setWindowIcon(icon);
      QApplication::setWindowIcon(icon);
    }
    const QString title = ShownUtf8Text(FullTitle(document), kShortShownLength);
    if (!document.Password.empty()) FStartup.Unlock(title, document.Password);
    setWindowTitle(title);
    // A damaged system is ignored: the map is shown as one without.
    const TMapCrsResource crs = FStartup.ReadCrs ? FStartup.ReadCrs() : TMapCrsResource{};
    MapViewer->SetEarth(TMapEarth::ForMap(crs.Crs, document.CoordinateUnits));
    UpdateEarthActions();
    if (FStartup.ReadLayerRoles) FRoles = FStartup.ReadLayerRoles(document.LayerCount()).value_or(TLayerRoles{});
    FillLayerList();
    MapViewer->SetColor(ColorFromMapValue(document.BackgroundColor));
    Initialized = true;
    ZoomAnimation().Style = TZoomAnimationStyle::zsStretch;
  } catch (...) {
    // The window opens anyway, with whatever the document holds.
    ShowException(std::current_exception());
  }
}

// Whatever part of the map was read is not shown: it would look like the map.
void TOrvixViewerForm::MapLoadFailed(const std::exception_ptr& error) {
  LoadFailed = true;
  MapViewer->Document()->ClearLayers();
  MapViewer->setEnabled(false);
  ListView->setEnabled(false);
  setWindowTitle(Text(texts::kMapNotReadCaption));
  ShowSimpleMessage(MapLoadFailureText(error, FStartup.FileName), QMessageBox::Critical);
  if (FStartup.EndProgram) FStartup.EndProgram();
}

void TOrvixViewerForm::FillLayerList() {
  TMapViewerData& document = *MapViewer->Document();
  // A band layer has no entry: it is shown with its owner.
  for (int i = 0; i < document.LayerCount(); ++i)
    if (const int owner = FRoles.OwnerOf(i); owner >= 0) document.Layer(i).Visible = document.Layer(owner).Visible;
  LayerList->Fill(&document, FRoles);
  // Every row is as high as the first; measuring each of millions would
  // cost the start seconds. A short list is measured, for its widest name.
  ListView->setUniformItemSizes(LayerList->rowCount() > kUniformRowsFrom);
}

void TOrvixViewerForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  // The first zoom waits until the window has its final (maximised) size.
  QTimer::singleShot(0, this, &TOrvixViewerForm::FormShow);
}

void TOrvixViewerForm::FormShow() {
  MapViewer->SetModeNumber(1);
  // Every start shows the whole map, fitted to the map area's final size.
  if (!FFirstView) FFirstView = new TFirstViewFit(*MapViewer);
  FFirstView->Start(TZoomMode::zmAnimated);
  // The map's keys work from the start, without a click into the map.
  MapViewer->setFocus(Qt::OtherFocusReason);
  ActionListUpdate();
  // After the mode change, which clears the panel.
  ShowFullTextsState();
  // The search indexes, by place and then by name, are built once the map is
  // on screen, so that neither the first frame nor the first click or search
  // on a large map waits for them.
  MapViewer->BuildIndexesWhenDrawn([this] { Navigation->Find().EnsureIndex(); });
}

void TOrvixViewerForm::ListViewChange(int layer, bool checked) {
  if (!Initialized) return;
  ListViewClick();
  SetEntryVisible(layer, checked);
  MapViewer->InvalidateAll(true, true);
}

void TOrvixViewerForm::SetEntryVisible(int entry, bool visible) {
  TMapViewerData& document = *MapViewer->Document();
  document.Layer(entry).Visible = visible ? 1 : 0;
  for (int i = 0; i < document.LayerCount(); ++i)
    if (FRoles.OwnerOf(i) == entry) document.Layer(i).Visible = visible ? 1 : 0;
}

void TOrvixViewerForm::ListViewClick() {
  const QModelIndexList selected = ListView->selectionModel()->selectedIndexes();
  MapViewer->SelectedLayerIndex = selected.isEmpty() ? -1 : LayerList->LayerOf(selected.front());
}

bool TOrvixViewerForm::eventFilter(QObject* watched, QEvent* event) {
  // A press on an empty part of the list drops the selection, so that object
  // information searches all visible layers again.
  if (watched == ListView->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!ListView->indexAt(mouse->position().toPoint()).isValid()) {
      ListView->clearSelection();
      ListView->setCurrentIndex(QModelIndex());
      ListViewClick();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TOrvixViewerForm::ActionListUpdate() {
  MapViewer->InitiateAction();
  const int mode = MapViewer->GetModeNumber();
  for (const TViewerMode& m : ViewerModes()) FModeActions[m.Number - 1]->setChecked(mode == m.Number);
  MapLastView->setEnabled(MapViewer->LastSavedView() != nullptr);
  MapNextView->setEnabled(MapViewer->NextSavedView() != nullptr);
  ViewStatusbar->setChecked(statusBar()->isVisible());
  ViewScaleBar->setChecked(Navigation->ScaleBarVisible());
}

void TOrvixViewerForm::SetStatusText(int panel, const QString& value) {
  StatusPanels[panel]->setText(value);
  StatusPanels[panel]->repaint();
}

// Empties the measuring panel, so a length or area does not linger after the mode has changed.
void TOrvixViewerForm::MapViewerModeChange() { SetStatusText(1, QString()); }

void TOrvixViewerForm::MapViewerCursorPosChange(const TFlatPoint& flatPos) {
  Navigation->NotePosition(flatPos);
  // The ellipsoid's scale changes across the map, not only with the zoom.
  if (MapViewer->Earth()) Navigation->UpdateScaleText();
  const QLocale locale = NumberLocale();
  const TMapEarth* earth = MapViewer->Earth();
  const TPositionNotation notation = EarthSettings->Notation();
  // Off the projection's domain the map's own coordinates are still there.
  const std::optional<TGeoPoint> geo =
      earth && notation != TPositionNotation::pnMapUnits ? earth->ToGeographic(flatPos) : std::nullopt;
  const QString value = geo ? GeoPositionText(*geo, notation, locale)
                            : Text(texts::kStatusPositionFormat)
                                  .arg(locale.toString(flatPos.X, 'f', 3), locale.toString(flatPos.Y, 'f', 3));
  StatusPanels[0]->setFixedWidth(StatusPanels[0]->fontMetrics().horizontalAdvance(value) + 6 +
                                 2 * StatusPanels[0]->frameWidth());
  SetStatusText(0, value);
}

// The map's display unit, with the user's separator.
TMeasureUnits TOrvixViewerForm::MeasureUnits() const {
  const TMapViewerData& d = *MapViewer->Document();
  return {d.CoordinateUnits, d.DisplayUnits, QString::fromStdString(DecimalSeparator())};
}

// Where the Earth is known the text says whether the ellipsoid's figures or
// the plane's are shown; the viewer has measured the first beside the second.
void TOrvixViewerForm::MapViewerMeasureDistance(double length, double lastLength) {
  WaitForDocument();
  SetStatusText(1, DistanceStatusText(MeasureUnits(), length, lastLength, MapViewer->EarthMeasure(),
                                      MapViewer->Earth() != nullptr));
}

void TOrvixViewerForm::MapViewerMeasureSquare(double square, double perimeter) {
  WaitForDocument();
  SetStatusText(1, SquareStatusText(MeasureUnits(), square, perimeter, MapViewer->EarthMeasure(),
                                    MapViewer->Earth() != nullptr));
}

void TOrvixViewerForm::HelpHelpExecute() { ShowMapViewerHelp(TImageList::Actions()); }

void TOrvixViewerForm::HelpAboutExecute() { ShowMapViewerAbout(); }

}  // namespace orvix
