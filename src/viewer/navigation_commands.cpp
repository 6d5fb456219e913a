#include "viewer/navigation_commands.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>

#include "geometry/tolerance.h"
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
  FViewer.OnAskTrackPoint = [this](TMapViewer&, const TFlatPoint& Near) {
    return AskPoint(Near, QString::fromUtf8(texts::TrackPointCaption));
  };
  RunDialog = [](QDialog& Dialog) { return Dialog.exec() == QDialog::Accepted; };
}

TNavigationCommands::~TNavigationCommands() {
  FViewer.OnScaleChange = nullptr;
  FViewer.OnAskTrackPoint = nullptr;
}

void TNavigationCommands::FindExecute() {
  if (!FFindDialog) FFindDialog = new TFindDialog(*FFind, &FOwner);
  FFindDialog->Activate();
}

void TNavigationCommands::GoToExecute() {
  if (const std::optional<TFlatPoint> p = AskPoint(FViewer.GetViewCenter(), QString::fromUtf8(texts::GoToCaption)))
    GoTo(*p);
}

std::optional<TFlatPoint> TNavigationCommands::AskPoint(const TFlatPoint& Initial, const QString& Caption) {
  const TMapViewerData* document = FViewer.Document();
  if (!document) return std::nullopt;
  const TMapEarth* earth = FViewer.Earth();
  const std::optional<TGeoPoint> geo = earth && earth->Projected() ? earth->ToGeographic(Initial) : std::nullopt;
  std::unique_ptr<TGoToDialog> dialog;
  if (geo) {
    // A projected map is entered in degrees; the dialog turns them into the map's coordinates.
    const auto toMap = [earth](const TFlatPoint& P) { return earth->FromGeographic({P.X, P.Y}); };
    dialog = std::make_unique<TGoToDialog>(true, TFlatPoint{geo->Longitude, geo->Latitude}, FViewer.FullExtent(),
                                           &FOwner, toMap);
  } else {
    const bool degrees = (document->CoordinateUnits & 0x7F) == muDegree;
    dialog = std::make_unique<TGoToDialog>(degrees, Initial, FViewer.FullExtent(), &FOwner);
  }
  dialog->setWindowTitle(Caption);
  if (!RunDialog(*dialog)) return std::nullopt;
  return dialog->Point();
}

void TNavigationCommands::GoTo(const TFlatPoint& P) {
  FViewer.setFocus(Qt::OtherFocusReason);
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

bool TNavigationCommands::ScaleBarVisible() const { return FMarks->ScaleBarVisible(); }

void TNavigationCommands::UpdateScaleText() {
  const TMapViewerData* document = FViewer.Document();
  const QScreen* screen = FViewer.screen();
  std::optional<double> n =
      document && screen ? ScaleDenominator(FViewer.ViewScale(), document->CoordinateUnits,
                                            screen->physicalDotsPerInch(), FViewer.GroundAtViewCenter())
                         : std::nullopt;
  // At one of the map's limits the limit its maker gave is shown.
  if (n)
    for (const double limit : {document->MinScale, document->MaxScale})
      if (SameValue(FViewer.ViewScale(), limit))
        if (const std::optional<double> given = ScaleDenominator(limit, document->CoordinateUnits, NominalScreenDpi))
          n = RoundedToLimit(*n, *given);
  FScalePanel->setText(n ? ScaleText(*n) : QString());
}

}  // namespace orvix
