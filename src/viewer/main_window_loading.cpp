// The main window over the map's overview while the map itself is read.
#include "viewer/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <chrono>

#include "document/map_viewer_data.h"
#include "viewer/first_view.h"
#include "viewer/map_viewer.h"
#include "viewer/navigation_commands.h"
#include "viewer/overview_picture.h"
#include "viewer/shown_text.h"
#include "viewer/texts.h"

namespace orvix {
namespace {

// How often the window looks whether the map behind the overview is read.
constexpr int kLoadingPollMs = 10;

}  // namespace

// The window is usable over the overview at once; the map takes its place
// when it has been read.
bool TOrvixViewerForm::ShowOverview(std::future<void>& loading) {
  if (!MapViewer->ShowsOverview()) return false;
  FLoading = std::move(loading);
  setWindowTitle(ShownUtf8Text(MapViewer->Overview()->Overview().Title, kShortShownLength));
  MapViewer->OnNeedDocument = [this] { WaitForDocument(); };
  FLoadingPoll = new QTimer(this);
  connect(FLoadingPoll, &QTimer::timeout, this, [this] {
    if (FLoading.valid() && FLoading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) FinishLoading();
  });
  FLoadingPoll->start(kLoadingPollMs);
  return true;
}

void TOrvixViewerForm::WaitForDocument() {
  if (!FLoading.valid()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FLoading.wait();
  QApplication::restoreOverrideCursor();
  FinishLoading();
}

void TOrvixViewerForm::FinishLoading() {
  if (!FLoading.valid()) return;
  FLoadingPoll->stop();
  std::future<void> loading = std::move(FLoading);
  MapViewer->OnNeedDocument = nullptr;
  MapViewer->EndOverview();
  FormCreate(loading);
  // Still following the window's size: the map's own extent is fitted.
  if (FFirstView && FFirstView->Following()) FFirstView->Start(TZoomMode::zmNone);
  // The overview stays in the window until the layers' picture is complete.
  if (MapViewer->isVisible()) MapViewer->FinishRendering();
  Navigation->UpdateScaleText();
  if (FShown) ShowFullTextsState();
  ActionListUpdate();
}

void TOrvixViewerForm::ShowFullTextsState() {
  if (const TMapViewerData* document = MapViewer->Document();
      document && document->FullTextsState == TFullTextsState::Damaged)
    StatusPanels[1]->setText(QString::fromUtf8(texts::kFullTextsDamaged));
}

}  // namespace orvix
