#include "viewer/navigation_commands.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>

#include "geometry/units.h"
#include "viewer/copy_commands.h"
#include "viewer/find_dialog.h"
#include "viewer/goto_dialog.h"
#include "viewer/map_find.h"
#include "viewer/map_marks.h"
#include "viewer/map_scale.h"
#include "viewer/map_viewer.h"
#include "viewer/texts.h"

namespace orvix {

TNavigationCommands::TNavigationCommands(TMapViewer& Viewer, QWidget& Owner)
    : QObject(&Owner), FViewer(Viewer), FOwner(Owner), FMarks(new TMapMarks(Viewer)),
      FFind(std::make_unique<TMapFind>(Viewer, *FMarks)), FScalePanel(new QLabel),
      FCopy(std::make_unique<TCopyCommands>(Viewer)) {
  FScalePanel->setFrameShape(QFrame::StyledPanel);
  FScalePanel->setFrameShadow(QFrame::Sunken);
  FScalePanel->setMinimumWidth(90);
  FScalePanel->setAlignment(Qt::AlignCenter);
  FViewer.OnScaleChange = [this](TCustomContainer&) { UpdateScaleText(); };
  RunDialog = [](QDialog& Dialog) { return Dialog.exec() == QDialog::Accepted; };
}

TNavigationCommands::~TNavigationCommands() { FViewer.OnScaleChange = nullptr; }

void TNavigationCommands::FindExecute() {
  if (!FFindDialog) FFindDialog = new TFindDialog(*FFind, &FOwner);
  FFindDialog->Activate();
}

void TNavigationCommands::GoToExecute() {
  const TMapViewerData* document = FViewer.Document();
  if (!document) return;
  const TMapEarth* earth = FViewer.Earth();
  const TFlatPoint center = FViewer.GetViewCenter();
  const std::optional<TGeoPoint> geo = earth && earth->Projected() ? earth->ToGeographic(center) : std::nullopt;
  if (geo) {
    // A projected map is entered in degrees; the dialog turns them into the map's coordinates.
    const auto toMap = [earth](const TFlatPoint& P) { return earth->FromGeographic({P.X, P.Y}); };
    TGoToDialog dialog(true, {geo->Longitude, geo->Latitude}, FViewer.FullExtent(), &FOwner, toMap);
    if (RunDialog(dialog) && dialog.Point()) GoTo(*dialog.Point());
    return;
  }
  const bool degrees = (document->CoordinateUnits & 0x7F) == muDegree;
  TGoToDialog dialog(degrees, center, FViewer.FullExtent(), &FOwner);
  if (RunDialog(dialog) && dialog.Point()) GoTo(*dialog.Point());
}

void TNavigationCommands::GoTo(const TFlatPoint& P) {
  FViewer.CenterOn(P, TZoomMode::zmAnimated, FViewer.ViewScale());
  FMarks->MarkPoint(P);
}

void TNavigationCommands::AttachPositionPanel(QLabel& Panel) {
  Panel.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&Panel, &QWidget::customContextMenuRequested, this, [this, &Panel](const QPoint& At) {
    QMenu menu(&Panel);
    menu.addAction(QString::fromUtf8(texts::CopyPositionCaption), [this] { FCopy->CopyPosition(FPosition); });
    menu.exec(Panel.mapToGlobal(At));
  });
}

void TNavigationCommands::SetScaleBarVisible(bool Value) { FMarks->SetScaleBarVisible(Value); }

void TNavigationCommands::UpdateScaleText() {
  const TMapViewerData* document = FViewer.Document();
  const QScreen* screen = FViewer.screen();
  const std::optional<double> n =
      document && screen ? ScaleDenominator(FViewer.ViewScale(), document->CoordinateUnits,
                                            screen->physicalDotsPerInch(), FViewer.GroundAtViewCenter())
                         : std::nullopt;
  FScalePanel->setText(n ? ScaleText(*n) : QString());
}

}  // namespace orvix
