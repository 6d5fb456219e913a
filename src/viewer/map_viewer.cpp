#include "viewer/map_viewer.h"

#include <QPainter>

#include "container/standard_modes.h"
#include "viewer/map_text.h"
#include "viewer/shown_text.h"
#include "document/quick_info.h"
#include "emf/player/emf_player.h"

namespace orvix {
namespace {

const TMapViewerLayer& LayerOf(TLayerRef Layer) {
  return *static_cast<const TMapViewerLayer*>(Layer);
}

// The classes of mode numbers 1 to 6.
const TModeClass* ModeClassOfNumber(int N) {
  switch (N) {
    case 1: return &ModeClassOf<TContainerModeQuickInfo>();
    case 2: return &ModeClassOf<TContainerModeZoomIn>();
    case 3: return &ModeClassOf<TContainerModeZoomOut>();
    case 4: return &ModeClassOf<TContainerModePan>();
    case 5: return &ModeClassOf<TContainerModeMeasureDistance>();
    case 6: return &ModeClassOf<TContainerModeMeasureSquare>();
    default: return nullptr;
  }
}

}  // namespace

TMapViewer::TMapViewer(QWidget* Parent)
    : TLayeredContainer(Parent), FDocument(std::make_unique<TMapViewerData>(this)) {
  RegisterMode<TContainerModeQuickInfo>(0);
  RegisterMode<TContainerModeZoomIn>(0);
  RegisterMode<TContainerModeZoomOut>(0);
  RegisterMode<TContainerModePan>(0);
  RegisterMode<TContainerModeMeasureDistance>(0);
  RegisterMode<TContainerModeMeasureSquare>(0);
}

TMapViewer::~TMapViewer() { FDocument.reset(); }

void TMapViewer::DocumentDestroyed(TMapViewerData& Document) {
  Document.Viewer = nullptr;
  FPictures.clear();
  SetModeNumber(ModeNone);
}

int TMapViewer::GetModeNumber() const {
  const TContainerModeHandler* active = ActiveMode();
  if (!active) return ModeNone;
  for (int n = 1; n <= 6; ++n)
    if (&active->ClassType() == ModeClassOfNumber(n)) return n;
  return ModeOther;
}

void TMapViewer::SetModeNumber(int N) {
  if (N == GetModeNumber()) return;
  if (N == ModeNone || N == ModeOther)
    ActivateMode(nullptr, -1, -1);
  else if (const TModeClass* cls = ModeClassOfNumber(N))
    SetMode(cls, 0, -1, -1);
}

bool TMapViewer::GetQuickInfo(const TFlatPoint& FlatPos, QString& Text) {
  Text.clear();
  if (!FDocument) return false;
  Text = ShownMapText(QuickInfoText(*FDocument, SelectedLayerIndex, FlatPos, ViewScale()), LongShownLength);
  return !Text.isEmpty();
}

void TMapViewer::DoValidateScale(double& Scale) {
  if (!FDocument) return;
  if (Scale < FDocument->MinScale)
    Scale = FDocument->MinScale;
  else if (Scale > FDocument->MaxScale)
    Scale = FDocument->MaxScale;
}

void TMapViewer::GetVisibleLayers(std::vector<TLayerRef>& List) {
  List.clear();
  if (!FDocument) return;
  for (int i = 0; i < FDocument->LayerCount(); ++i)
    if (FDocument->Layer(i).Visible) List.push_back(&FDocument->Layer(i));
}

bool TMapViewer::GetLayerVisible(TLayerRef Layer) { return LayerOf(Layer).Visible != 0; }

void TMapViewer::SetLayerVisible(TLayerRef Layer, bool Value) {
  const_cast<TMapViewerLayer&>(LayerOf(Layer)).Visible = Value ? 1 : 0;
}

void TMapViewer::GetLayerExtent(TLayerRef Layer, TFlatRect& R) { R = LayerOf(Layer).Extent; }

uint8_t TMapViewer::GetLayerTransparency(TLayerRef Layer) { return LayerOf(Layer).Transparency; }

bool TMapViewer::DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect&, TDeadline, bool, bool) {
  const TMapViewerLayer& layer = LayerOf(Layer);
  if (const emf::TEmfPicture* picture = LayerPicture(layer)) {
    const TRect r = FlatRectToScreen(layer.Extent);
    emf::play(Canvas, *picture, QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
  }
  return true;
}

const emf::TEmfPicture* TMapViewer::LayerPicture(const TMapViewerLayer& Layer) {
  if (!Layer.HasPicture()) return nullptr;
  auto [it, fresh] = FPictures.try_emplace(&Layer);
  // A damaged picture is parsed once and then stays empty.
  if (fresh) it->second = emf::TEmfPicture::TryParse(Layer.Picture()).Picture;
  return it->second.get();
}

}  // namespace orvix
