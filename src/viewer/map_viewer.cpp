/*
 * Shows a map document, or an overview picture standing in for it, and draws, prints and answers
 * queries about its layers. Before a pass the pending layers' pictures are parsed in parallel into
 * FPictures; DrawLayer then plays them in bands, resuming after a deadline, or takes them from
 * raster tiles. FPlay, FPlayLayer and FRaster carry that progress between calls, and a new pass
 * discards unfinished play. After a pass the wanted tiles are made and index building is scheduled
 * on the event loop.
 */
#include "viewer/map_viewer.h"

#include <QPainter>
#include <QTimer>

#include "container/tracker.h"
#include "viewer/application.h"
#include "viewer/banded_play.h"
#include "viewer/map_printer.h"
#include "viewer/overview_picture.h"
#include "viewer/run_together.h"
#include "viewer/shown_text.h"
#include "document/quick_info.h"
#include "emf/player/emf_player.h"
#include "geometry/flat_rect.h"

#include <chrono>
#include <optional>

namespace orvix {
namespace {

// The part of the canvas a layer is drawn into: the rectangle asked for, or
// all the canvas shows.
QRectF LayerArea(const QPainter& canvas, const TRect& pixelRect) {
  if (!IsPixelRectEmpty(pixelRect))
    return QRectF(pixelRect.Left, pixelRect.Top, pixelRect.Right - pixelRect.Left, pixelRect.Bottom - pixelRect.Top);
  const QPaintDevice* device = canvas.device();
  if (!device) return {};
  // Device pixels go back through the inverted transform because layers are drawn in the canvas's
  // logical coordinates.
  return canvas.combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
}

// The deadline is read as milliseconds since the epoch of TBandedPlay's clock, so it must be
// measured on that clock. No deadline becomes the latest possible time.
TBandedPlay::TClock::time_point PlayDeadline(TDeadline deadline) {
  if (deadline == kNoDeadline) return TBandedPlay::TClock::time_point::max();
  return TBandedPlay::TClock::time_point(std::chrono::milliseconds(deadline));
}

TMapViewerLayer& LayerOf(TLayerRef layer) { return layer.As<TMapViewerLayer>(); }

// A damaged picture gives none; it is parsed once and then stays empty.
std::shared_ptr<const emf::TEmfPicture> ParseLayerPicture(const TMapViewerLayer& layer) {
  return emf::TEmfPicture::TryParse(layer.Picture()).Picture;
}

// Once parsed (or found damaged), a layer's picture is only ever drawn from
// its parsed form: its bytes, a third of a big map, are let go.
void ReleasePictureBytes(const TMapViewerLayer& layer) { const_cast<TMapViewerLayer&>(layer).SetPicture({}); }

const TModeClass* ModeClassOfNumber(int n) {
  return n >= 1 && n <= kStandardModeCount ? ViewerModes()[n - 1].Class : nullptr;
}

}  // namespace

const std::array<TViewerMode, kStandardModeCount>& ViewerModes() {
  static_assert(std::size(texts::kModeActions) == kStandardModeCount);
  static const std::array<TViewerMode, kStandardModeCount> modes = [] {
    std::array<TViewerMode, kStandardModeCount> all{};
    // Entries are placed by mode number, not by their order in the list, because ModeClassOfNumber
    // and the action texts are both indexed by number minus one. Numbers must therefore run from 1
    // to kStandardModeCount.
    for (const TModeConstants& mode : StandardModes())
      all[mode.Number - 1] = {mode.Number, &mode.Class(), texts::kModeActions[mode.Number - 1]};
    return all;
  }();
  return modes;
}

TMapViewer::TMapViewer(QWidget* parent)
    : TLayeredContainer(parent), FDocument(std::make_unique<TMapViewerData>(this)) {
  for (const TViewerMode& mode : ViewerModes()) RegisterMode(*mode.Class, 0);
}

// The document was given a pointer to this viewer, so it goes while the viewer's other members
// still exist.
TMapViewer::~TMapViewer() { FDocument.reset(); }

// Drops what was built from the document's layers. FPictures is keyed by layer address, so an
// entry left behind could be taken for the picture of a later layer allocated at the same address.
void TMapViewer::DocumentDestroyed(TMapViewerData& document) {
  document.Viewer = nullptr;
  DropPlay();
  FRaster.Clear();
  FPictures.clear();
  SetModeNumber(kModeNone);
}

// Modes are compared by the address of their class object; an active mode missing from the table
// is reported as kModeOther.
int TMapViewer::GetModeNumber() const {
  const TContainerModeHandler* active = ActiveMode();
  if (!active) return kModeNone;
  for (const TViewerMode& mode : ViewerModes())
    if (&active->ClassType() == mode.Class) return mode.Number;
  return kModeOther;
}

// kModeOther cannot be entered by number: asking for it from a standard mode only switches that
// mode off. A number outside the table leaves the current mode as it is.
void TMapViewer::SetModeNumber(int n) {
  if (n == GetModeNumber()) return;
  if (n == kModeNone || n == kModeOther)
    ActivateMode(nullptr, -1, -1);
  else if (const TModeClass* cls = ModeClassOfNumber(n))
    SetMode(cls, 0, -1, -1);
}

std::optional<TFlatPoint> TMapViewer::DoAskTrackPoint(const TFlatPoint& near) {
  return OnAskTrackPoint ? OnAskTrackPoint(*this, near) : std::nullopt;
}

bool TMapViewer::OffersTrackCommand(TTrackCommand command) const {
  if (command == TTrackCommand::tcByCoordinates) return bool(OnAskTrackPoint);
  return TLayeredContainer::OffersTrackCommand(command);
}

void TMapViewer::TrackCommand(TFlatPoint& flatPos, int param) {
  if (Tracker().TrackCommandCode != TTrackCommand::tcByCoordinates) return TLayeredContainer::TrackCommand(flatPos, param);
  // From the last point entered: the next one is usually near it.
  const TFlatPoint near = TrackPointCount() > 0 ? GetTrackPoint(TrackPointCount() - 1) : flatPos;
  // An empty answer, from a missing handler or one that returns no point, adds nothing to the
  // track.
  if (const std::optional<TFlatPoint> typed = DoAskTrackPoint(near)) AddTrackPointAt(*typed);
}

bool TMapViewer::GetQuickInfo(const TFlatPoint& flatPos, QString& text) {
  text.clear();
  // Quick info is read from the document, not from the overview, so the handler is asked for it
  // first and the document is tested only afterwards.
  if (FOverview && OnNeedDocument) OnNeedDocument();
  if (!Document()) return false;
  text = ShownUtf8Text(QuickInfoText(*FDocument, SelectedLayerIndex, flatPos, ViewScale()), kLongShownLength);
  return !text.isEmpty();
}

// Clamps to the limits of what is on screen: while the overview is shown, its own limits apply
// instead of the document's.
void TMapViewer::DoValidateScale(double& scale) {
  if (!FDocument) return;
  const double low = FOverview ? FOverview->Overview().MinScale : FDocument->MinScale;
  const double high = FOverview ? FOverview->Overview().MaxScale : FDocument->MaxScale;
  if (scale < low)
    scale = low;
  else if (scale > high)
    scale = high;
}

// The overview must not be null, as its background is read at once. From here on drawing, extent
// and scale limits come from it until EndOverview.
void TMapViewer::ShowOverview(std::shared_ptr<TOverviewPicture> overview) {
  FOverview = std::move(overview);
  SetColor(FOverview->Background());
  InvalidateAll(true, true);
}

void TMapViewer::EndOverview() {
  if (!FOverview) return;
  FOverview.reset();
  InvalidateAll(true, true);
}

// Takes every checked layer whatever the scale, unlike GetVisibleLayers, so that zooming to a
// layer's range finds its picture already parsed. FDocument must be set.
void TMapViewer::ParseVisiblePictures() {
  std::vector<TLayerRef> layers;
  for (int i = 0; i < FDocument->LayerCount(); ++i)
    if (FDocument->Layer(i).Visible) layers.push_back(&FDocument->Layer(i));
  ParsePictures(layers);
}

// The overview is drawn in one go and reported as finished; the deadline counts only for the
// layers.
bool TMapViewer::DrawContent(QPainter& canvas, const TRect& pixelRect, TDeadline deadline) {
  if (!FOverview) return TLayeredContainer::DrawContent(canvas, pixelRect, deadline);
  const QRectF area = LayerArea(canvas, pixelRect);
  FOverview->Draw(canvas, area, ViewOrigin(), ViewScale());
  return true;
}

void TMapViewer::GetVisibleLayers(std::vector<TLayerRef>& list) {
  list.clear();
  TMapViewerData* document = Document();
  if (!document) return;
  const double scale = ViewScale();
  // Keeps document order, which runs from the top layer down; PrintedLayers walks the same indexes
  // backwards to get the bottom layer first.
  for (int i = 0; i < document->LayerCount(); ++i)
    if (document->Layer(i).Visible && document->Layer(i).ShownAtScale(scale)) list.push_back(&document->Layer(i));
}

// The whole map is what every checked layer covers at any scale: which of
// them the current scale shows must not change it.
void TMapViewer::GetFullExtent(TFlatRect& r) {
  if (FOverview) {
    r = FOverview->Overview().Extent;
    return;
  }
  TCustomContainer::GetFullExtent(r);
  const TMapViewerData* document = Document();
  // A non-empty extent from the base class wins; the union of the layers is only the fallback.
  if (!IsFlatRectEmpty(r) || !document) return;
  r = EmptyFlatRect;
  for (int i = 0; i < document->LayerCount(); ++i)
    if (document->Layer(i).Visible) r = FlatRectUnion(r, document->Layer(i).Extent);
}

bool TMapViewer::GetLayerVisible(TLayerRef layer) { return LayerOf(layer).Visible != 0; }

void TMapViewer::SetLayerVisible(TLayerRef layer, bool value) {
  LayerOf(layer).Visible = value ? 1 : 0;
}

void TMapViewer::GetLayerExtent(TLayerRef layer, TFlatRect& r) { r = LayerOf(layer).Extent; }

uint8_t TMapViewer::GetLayerTransparency(TLayerRef layer) { return LayerOf(layer).Transparency; }

void TMapViewer::DoBeforeContentDraw(QPainter& canvas, const TRect& rect) {
  // Whatever the last pass left unfinished was drawn for another view.
  DropPlay();
  FRaster.ForgetWanted();
  TLayeredContainer::DoBeforeContentDraw(canvas, rect);
  // Parsing the pending layers together here spares DrawLayer from parsing them one at a time.
  ParsePictures(PendingLayers());
}

void TMapViewer::DoAfterContentDraw(QPainter& canvas, const TRect& rect) {
  TLayeredContainer::DoAfterContentDraw(canvas, rect);
  FRaster.MakeWanted();
  if (!FIndexesWanted || FOverview) return;
  // Cleared before scheduling, so that repeated repaints start only one chain of index building.
  // While an overview is shown the flag stays set for a later pass.
  FIndexesWanted = false;
  // After the window has shown the picture.
  QTimer::singleShot(0, this, [this] { BuildIndexFrom(0); });
}

// Parses those pictures not yet in FPictures. Each task writes only its own slot of parsed, and
// the map is filled afterwards on the calling thread, so no lock is needed here. A layer must not
// appear twice in the list, or two tasks would parse and release the same bytes.
void TMapViewer::ParsePictures(const std::vector<TLayerRef>& layers) {
  std::vector<const TMapViewerLayer*> fresh;
  for (TLayerRef layer : layers)
    if (!FPictures.contains(&LayerOf(layer)) && LayerOf(layer).HasPicture()) fresh.push_back(&LayerOf(layer));
  // Two kinds of empty: no value means the parse threw and may be retried, while a null pointer
  // means a damaged picture and is stored as such.
  std::vector<std::optional<std::shared_ptr<const emf::TEmfPicture>>> parsed(fresh.size());
  // Side by side, each with the record index that drawing part of it needs:
  // the bands of a big layer draw parts of it from the first frame on.
  RunTogether(fresh.size(), [&](std::size_t i) {
    try {
      std::shared_ptr<const emf::TEmfPicture> picture = ParseLayerPicture(*fresh[i]);
      if (picture) picture->CullIndex().Prepare();
      parsed[i] = std::move(picture);
      // Comes last, so that an exception while parsing or preparing the index leaves the bytes for
      // another try.
      ReleasePictureBytes(*fresh[i]);
    } catch (...) {
      // Out of memory: LayerPicture tries again when the layer is drawn.
    }
  });
  for (std::size_t i = 0; i < fresh.size(); ++i)
    if (parsed[i]) FPictures.emplace(fresh[i], std::move(*parsed[i]));
}

void TMapViewer::DropPlay() {
  FPlay.reset();
  FPlayLayer = nullptr;
}

// Builds one layer's index per turn of the event loop, so that input and painting get their turn
// in between. After the last layer, or when the document is gone, FAfterIndexes is emptied before
// it is called, so it runs once and may set a new callback.
void TMapViewer::BuildIndexFrom(int layer) {
  if (!FDocument || layer >= FDocument->LayerCount()) {
    if (auto then = std::exchange(FAfterIndexes, {})) then();
    return;
  }
  FDocument->Layer(layer).BuildIndex();
  QTimer::singleShot(0, this, [this, layer] { BuildIndexFrom(layer + 1); });
}

// Returns false when the deadline stopped the play, and the next call with the same layer, target
// and area resumes it; a change in any of them starts afresh. A layer without a picture counts as
// done.
bool TMapViewer::DrawLayer(TLayerRef layerRef, QPainter& canvas, const TRect& pixelRect, TDeadline deadline,
                           TLayerDrawFlags) {
  const TMapViewerLayer& layer = LayerOf(layerRef);
  const emf::TEmfPicture* picture = LayerPicture(layer);
  if (!picture) return true;
  const TRect r = FlatRectToScreen(layer.Extent);
  const QRectF target(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  const QRectF area = LayerArea(canvas, pixelRect);
  const bool started = FPlay && FPlayLayer == layerRef && FPlay->Target() == target && FPlay->Area() == area;
  const bool dense = FRaster.Suits(canvas, *picture, target, area);
  // Tiles are tried only when no play is under way, so a layer partly drawn in bands is finished
  // in bands.
  if (dense && !started && FRaster.DrawFromTiles(canvas, *picture, target, area)) return true;
  if (!started) {
    // LayerPicture above has already put the entry into FPictures, so this lookup finds the parsed
    // picture and does not create an empty one.
    FPlay = std::make_unique<TBandedPlay>(FPictures[&layer], target, area, TBandedPlay::BandsFor(canvas, area, target, *picture));
    FPlayLayer = layerRef;
  }
  if (!FPlay->Resume(canvas, PlayDeadline(deadline))) return false;
  DropPlay();
  // Asked for only after a complete play; DoAfterContentDraw makes the tiles, and later draws can
  // then use them.
  if (dense) FRaster.Want(FPictures[&layer], target, area, canvas);
  return true;
}

// Failures while collecting the job or printing it are shown to the user and do not reach the
// caller.
void TMapViewer::PrintMap(QPrinter& printer) {
  try {
    PrintMapPage(printer, PrintJobOf(*this));
  } catch (...) {
    ShowException(std::current_exception());
  }
}

const emf::TEmfPicture* TMapViewer::LayerPicture(const TMapViewerLayer& layer) {
  // A stored null is an answer too: the picture was found damaged and is not parsed again. The
  // pointer returned belongs to FPictures and must not be kept after DocumentDestroyed clears it.
  if (const auto it = FPictures.find(&layer); it != FPictures.end()) return it->second.get();
  if (!layer.HasPicture()) return nullptr;
  std::shared_ptr<const emf::TEmfPicture>& picture = FPictures[&layer];
  picture = ParseLayerPicture(layer);
  ReleasePictureBytes(layer);
  return picture.get();
}

}  // namespace orvix
