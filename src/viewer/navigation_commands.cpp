/*
 * Ties the viewer to the controls for finding the way on it: find window, typed coordinate, scale
 * panel and position menu. The constructor hooks two viewer callbacks, so that a scale change
 * refreshes the panel and a tracking can ask for a typed point; the destructor unhooks them. Go-to
 * and tracking both ask through AskPoint, which runs its dialog through RunDialog. While the
 * viewer gives no document, as when the overview stands in for it, no point is asked and the scale
 * panel stays empty.
 */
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

TNavigationCommands::TNavigationCommands(TMapViewer& viewer, QWidget& owner)
    : QObject(&owner), FViewer(viewer), FOwner(owner), FMarks(new TMapMarks(viewer)),
      FFind(std::make_unique<TMapFind>(viewer, *FMarks)), FScalePanel(new QLabel),
      FCopy(std::make_unique<TCopyCommands>(viewer)) {
  FScalePanel->setFrameShape(QFrame::StyledPanel);
  FScalePanel->setFrameShadow(QFrame::Sunken);
  FScalePanel->setMinimumWidth(90);
  FScalePanel->setAlignment(Qt::AlignCenter);
  FViewer.OnScaleChange = [this](TCustomContainer&) { UpdateScaleText(); };
  FViewer.OnAskTrackPoint = [this](TMapViewer&, const TFlatPoint& near) {
    return AskPoint(near, QString::fromUtf8(texts::kTrackPointCaption));
  };
  RunDialog = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
}

TNavigationCommands::~TNavigationCommands() {
  // Both callbacks capture this, so they must go before the object does; the viewer therefore has
  // to be still alive here.
  FViewer.OnScaleChange = nullptr;
  FViewer.OnAskTrackPoint = nullptr;
}

void TNavigationCommands::FindExecute() {
  if (!FFindDialog) FFindDialog = new TFindDialog(*FFind, &FOwner);
  FFindDialog->Activate();
}

void TNavigationCommands::GoToExecute() {
  if (const std::optional<TFlatPoint> p = AskPoint(FViewer.GetViewCenter(), QString::fromUtf8(texts::kGoToCaption)))
    GoTo(*p);
}

std::optional<TFlatPoint> TNavigationCommands::AskPoint(const TFlatPoint& initial, const QString& caption) {
  const TMapViewerData* document = FViewer.Document();
  if (!document) return std::nullopt;
  const TMapEarth* earth = FViewer.Earth();
  // Empty also when the conversion fails for this point; the dialog then falls back to the map's
  // own units.
  const std::optional<TGeoPoint> geo = earth && earth->Projected() ? earth->ToGeographic(initial) : std::nullopt;
  std::unique_ptr<TGoToDialog> dialog;
  if (geo) {
    // A projected map is entered in degrees; the dialog turns them into the map's coordinates.
    const auto toMap = [earth](const TFlatPoint& p) { return earth->FromGeographic({p.X, p.Y}); };
    // Longitude travels as X and latitude as Y, the same order in which toMap reads them back.
    dialog = std::make_unique<TGoToDialog>(true, TFlatPoint{geo->Longitude, geo->Latitude}, FViewer.FullExtent(),
                                           &FOwner, toMap);
  } else {
    // Only the low seven bits name the unit here, so a value with bit 0x80 set still compares
    // equal to its plain unit.
    const bool degrees = (document->CoordinateUnits & 0x7F) == muDegree;
    dialog = std::make_unique<TGoToDialog>(degrees, initial, FViewer.FullExtent(), &FOwner);
  }
  dialog->setWindowTitle(caption);
  if (!RunDialog(*dialog)) return std::nullopt;
  return dialog->Point();
}

void TNavigationCommands::GoTo(const TFlatPoint& p) {
  FViewer.setFocus(Qt::OtherFocusReason);
  // Passing the current scale makes this a pure move: the map is centred without zooming.
  FViewer.CenterOn(p, TZoomMode::zmAnimated, FViewer.ViewScale());
  FMarks->MarkPoint(p);
}

void TNavigationCommands::AttachPositionPanel(QLabel& panel) {
  panel.setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu item reads FPosition when it is chosen, not when the menu opens, so a position noted
  // in between is the one copied.
  connect(&panel, &QWidget::customContextMenuRequested, this, [this, &panel](const QPoint& at) {
    QMenu menu(&panel);
    menu.addAction(QString::fromUtf8(texts::kCopyPositionCaption), [this] { FCopy->CopyPosition(FPosition); });
    menu.exec(panel.mapToGlobal(at));
  });
}

void TNavigationCommands::SetScaleBarVisible(bool value) { FMarks->SetScaleBarVisible(value); }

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
        if (const std::optional<double> given = ScaleDenominator(limit, document->CoordinateUnits, kNominalScreenDpi))
          n = RoundedToLimit(*n, *given);
  // No number, for want of a document, a screen or a ground scale, clears the panel rather than
  // leaving the old scale standing.
  FScalePanel->setText(n ? ScaleText(*n) : QString());
}

}  // namespace orvix
