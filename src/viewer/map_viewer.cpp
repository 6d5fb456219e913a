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
QRectF LayerArea(const QPainter& Canvas, const TRect& PixelRect) {
  if (!IsPixelRectEmpty(PixelRect))
    return QRectF(PixelRect.Left, PixelRect.Top, PixelRect.Right - PixelRect.Left, PixelRect.Bottom - PixelRect.Top);
  const QPaintDevice* device = Canvas.device();
  if (!device) return {};
  return Canvas.combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
}

TBandedPlay::TClock::time_point PlayDeadline(TDeadline Deadline) {
  if (Deadline == NoDeadline) return TBandedPlay::TClock::time_point::max();
  return TBandedPlay::TClock::time_point(std::chrono::milliseconds(Deadline));
}

TMapViewerLayer& LayerOf(TLayerRef Layer) { return Layer.As<TMapViewerLayer>(); }

// A damaged picture gives none; it is parsed once and then stays empty.
std::shared_ptr<const emf::TEmfPicture> ParseLayerPicture(const TMapViewerLayer& Layer) {
  return emf::TEmfPicture::TryParse(Layer.Picture()).Picture;
}

// Once parsed (or found damaged), a layer's picture is only ever drawn from
// its parsed form: its bytes, a third of a big map, are let go.
void ReleasePictureBytes(const TMapViewerLayer& Layer) { const_cast<TMapViewerLayer&>(Layer).SetPicture({}); }

const TModeClass* ModeClassOfNumber(int N) {
  return N >= 1 && N <= StandardModeCount ? ViewerModes()[N - 1].Class : nullptr;
}

}  // namespace

const std::array<TViewerMode, StandardModeCount>& ViewerModes() {
  static_assert(std::size(texts::ModeActions) == StandardModeCount);
  static const std::array<TViewerMode, StandardModeCount> modes = [] {
    std::array<TViewerMode, StandardModeCount> all{};
    for (const TModeConstants& mode : StandardModes())
      all[mode.Number - 1] = {mode.Number, &mode.Class(), texts::ModeActions[mode.Number - 1]};
    return all;
  }();
  return modes;
}

TMapViewer::TMapViewer(QWidget* Parent)
    : TLayeredContainer(Parent), FDocument(std::make_unique<TMapViewerData>(this)) {
  for (const TViewerMode& mode : ViewerModes()) RegisterMode(*mode.Class, 0);
}

TMapViewer::~TMapViewer() { FDocument.reset(); }

void TMapViewer::DocumentDestroyed(TMapViewerData& Document) {
  Document.Viewer = nullptr;
  DropPlay();
  FRaster.Clear();
  FPictures.clear();
  SetModeNumber(ModeNone);
}

int TMapViewer::GetModeNumber() const {
  const TContainerModeHandler* active = ActiveMode();
  if (!active) return ModeNone;
  for (const TViewerMode& mode : ViewerModes())
    if (&active->ClassType() == mode.Class) return mode.Number;
  return ModeOther;
}

void TMapViewer::SetModeNumber(int N) {
  if (N == GetModeNumber()) return;
  if (N == ModeNone || N == ModeOther)
    ActivateMode(nullptr, -1, -1);
  else if (const TModeClass* cls = ModeClassOfNumber(N))
    SetMode(cls, 0, -1, -1);
}

std::optional<TFlatPoint> TMapViewer::DoAskTrackPoint(const TFlatPoint& Near) {
  return OnAskTrackPoint ? OnAskTrackPoint(*this, Near) : std::nullopt;
}

bool TMapViewer::OffersTrackCommand(TTrackCommand Command) const {
  if (Command == TTrackCommand::tcByCoordinates) return bool(OnAskTrackPoint);
  return TLayeredContainer::OffersTrackCommand(Command);
}

void TMapViewer::TrackCommand(TFlatPoint& FlatPos, int Param) {
  if (Tracker().TrackCommandCode != TTrackCommand::tcByCoordinates) return TLayeredContainer::TrackCommand(FlatPos, Param);
  // From the last point entered: the next one is usually near it.
  const TFlatPoint near = TrackPointCount() > 0 ? GetTrackPoint(TrackPointCount() - 1) : FlatPos;
  if (const std::optional<TFlatPoint> typed = DoAskTrackPoint(near)) AddTrackPointAt(*typed);
}

bool TMapViewer::GetQuickInfo(const TFlatPoint& FlatPos, QString& Text) {
  Text.clear();
  if (FOverview && OnNeedDocument) OnNeedDocument();
  if (!Document()) return false;
  Text = ShownUtf8Text(QuickInfoText(*FDocument, SelectedLayerIndex, FlatPos, ViewScale()), LongShownLength);
  return !Text.isEmpty();
}

void TMapViewer::DoValidateScale(double& Scale) {
  if (!FDocument) return;
  const double low = FOverview ? FOverview->Overview().MinScale : FDocument->MinScale;
  const double high = FOverview ? FOverview->Overview().MaxScale : FDocument->MaxScale;
  if (Scale < low)
    Scale = low;
  else if (Scale > high)
    Scale = high;
}

void TMapViewer::ShowOverview(std::shared_ptr<TOverviewPicture> Overview) {
  FOverview = std::move(Overview);
  SetColor(FOverview->Background());
  InvalidateAll(true, true);
}

void TMapViewer::EndOverview() {
  if (!FOverview) return;
  FOverview.reset();
  InvalidateAll(true, true);
}

void TMapViewer::ParseVisiblePictures() {
  std::vector<TLayerRef> layers;
  for (int i = 0; i < FDocument->LayerCount(); ++i)
    if (FDocument->Layer(i).Visible) layers.push_back(&FDocument->Layer(i));
  ParsePictures(layers);
}

bool TMapViewer::DrawContent(QPainter& Canvas, const TRect& PixelRect, TDeadline Deadline) {
  if (!FOverview) return TLayeredContainer::DrawContent(Canvas, PixelRect, Deadline);
  const QRectF area = LayerArea(Canvas, PixelRect);
  FOverview->Draw(Canvas, area, ViewOrigin(), ViewScale());
  return true;
}

void TMapViewer::GetVisibleLayers(std::vector<TLayerRef>& List) {
  List.clear();
  TMapViewerData* document = Document();
  if (!document) return;
  const double scale = ViewScale();
  for (int i = 0; i < document->LayerCount(); ++i)
    if (document->Layer(i).Visible && document->Layer(i).ShownAtScale(scale)) List.push_back(&document->Layer(i));
}

// The whole map is what every checked layer covers at any scale: which of
// them the current scale shows must not change it.
void TMapViewer::GetFullExtent(TFlatRect& R) {
  if (FOverview) {
    R = FOverview->Overview().Extent;
    return;
  }
  TCustomContainer::GetFullExtent(R);
  const TMapViewerData* document = Document();
  if (!IsFlatRectEmpty(R) || !document) return;
  R = EmptyFlatRect;
  for (int i = 0; i < document->LayerCount(); ++i)
    if (document->Layer(i).Visible) R = FlatRectUnion(R, document->Layer(i).Extent);
}

bool TMapViewer::GetLayerVisible(TLayerRef Layer) { return LayerOf(Layer).Visible != 0; }

void TMapViewer::SetLayerVisible(TLayerRef Layer, bool Value) {
  LayerOf(Layer).Visible = Value ? 1 : 0;
}

void TMapViewer::GetLayerExtent(TLayerRef Layer, TFlatRect& R) { R = LayerOf(Layer).Extent; }

uint8_t TMapViewer::GetLayerTransparency(TLayerRef Layer) { return LayerOf(Layer).Transparency; }

void TMapViewer::DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect) {
  // Whatever the last pass left unfinished was drawn for another view.
  DropPlay();
  FRaster.ForgetWanted();
  TLayeredContainer::DoBeforeContentDraw(Canvas, Rect);
  ParsePictures(PendingLayers());
}

void TMapViewer::DoAfterContentDraw(QPainter& Canvas, const TRect& Rect) {
  TLayeredContainer::DoAfterContentDraw(Canvas, Rect);
  FRaster.MakeWanted();
  if (!FIndexesWanted || FOverview) return;
  FIndexesWanted = false;
  // After the window has shown the picture.
  QTimer::singleShot(0, this, [this] { BuildIndexFrom(0); });
}

void TMapViewer::ParsePictures(const std::vector<TLayerRef>& Layers) {
  std::vector<const TMapViewerLayer*> fresh;
  for (TLayerRef layer : Layers)
    if (!FPictures.contains(&LayerOf(layer)) && LayerOf(layer).HasPicture()) fresh.push_back(&LayerOf(layer));
  std::vector<std::optional<std::shared_ptr<const emf::TEmfPicture>>> parsed(fresh.size());
  // Side by side, each with the record index that drawing part of it needs:
  // the bands of a big layer draw parts of it from the first frame on.
  RunTogether(fresh.size(), [&](std::size_t I) {
    try {
      std::shared_ptr<const emf::TEmfPicture> picture = ParseLayerPicture(*fresh[I]);
      if (picture) picture->CullIndex().Prepare();
      parsed[I] = std::move(picture);
      ReleasePictureBytes(*fresh[I]);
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

void TMapViewer::BuildIndexFrom(int Layer) {
  if (!FDocument || Layer >= FDocument->LayerCount()) {
    if (auto then = std::exchange(FAfterIndexes, {})) then();
    return;
  }
  FDocument->Layer(Layer).BuildIndex();
  QTimer::singleShot(0, this, [this, Layer] { BuildIndexFrom(Layer + 1); });
}

bool TMapViewer::DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect& PixelRect, TDeadline Deadline,
                           TLayerDrawFlags) {
  const TMapViewerLayer& layer = LayerOf(Layer);
  const emf::TEmfPicture* picture = LayerPicture(layer);
  if (!picture) return true;
  const TRect r = FlatRectToScreen(layer.Extent);
  const QRectF target(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  const QRectF area = LayerArea(Canvas, PixelRect);
  const bool started = FPlay && FPlayLayer == Layer && FPlay->Target() == target && FPlay->Area() == area;
  const bool dense = FRaster.Suits(Canvas, *picture, target, area);
  if (dense && !started && FRaster.DrawFromTiles(Canvas, *picture, target, area)) return true;
  if (!started) {
    FPlay = std::make_unique<TBandedPlay>(FPictures[&layer], target, area, TBandedPlay::BandsFor(Canvas, area, target, *picture));
    FPlayLayer = Layer;
  }
  if (!FPlay->Resume(Canvas, PlayDeadline(Deadline))) return false;
  DropPlay();
  if (dense) FRaster.Want(FPictures[&layer], target, area, Canvas);
  return true;
}

void TMapViewer::PrintMap(QPrinter& Printer) {
  try {
    PrintMapPage(Printer, PrintJobOf(*this));
  } catch (...) {
    ShowException(std::current_exception());
  }
}

const emf::TEmfPicture* TMapViewer::LayerPicture(const TMapViewerLayer& Layer) {
  if (const auto it = FPictures.find(&Layer); it != FPictures.end()) return it->second.get();
  if (!Layer.HasPicture()) return nullptr;
  std::shared_ptr<const emf::TEmfPicture>& picture = FPictures[&Layer];
  picture = ParseLayerPicture(Layer);
  ReleasePictureBytes(Layer);
  return picture.get();
}

}  // namespace orvix
