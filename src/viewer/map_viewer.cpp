#include "viewer/map_viewer.h"

#include <QPainter>

#include "container/standard_modes.h"
#include "viewer/application.h"
#include "viewer/map_printer.h"
#include "viewer/map_text.h"
#include "document/quick_info.h"
#include "emf/player/emf_player.h"

namespace orvix {
namespace {

TMapViewerLayer& LayerOf(TLayerRef Layer) { return Layer.As<TMapViewerLayer>(); }

const TModeClass* ModeClassOfNumber(int N) {
  return N >= 1 && N <= 6 ? ViewerModes()[N - 1].Class : nullptr;
}

}  // namespace

const std::array<TViewerMode, 6>& ViewerModes() {
  static const std::array<TViewerMode, 6> modes{{
      {1, &ModeClassOf<TContainerModeQuickInfo>(), &texts::ActionModeInfo},
      {2, &ModeClassOf<TContainerModeZoomIn>(), &texts::ActionModeZoomIn},
      {3, &ModeClassOf<TContainerModeZoomOut>(), &texts::ActionModeZoomOut},
      {4, &ModeClassOf<TContainerModePan>(), &texts::ActionModePan},
      {5, &ModeClassOf<TContainerModeMeasureDistance>(), &texts::ActionModeDistance},
      {6, &ModeClassOf<TContainerModeMeasureSquare>(), &texts::ActionModeSquare},
  }};
  return modes;
}

TMapViewer::TMapViewer(QWidget* Parent)
    : TLayeredContainer(Parent), FDocument(std::make_unique<TMapViewerData>(this)) {
  for (const TViewerMode& mode : ViewerModes()) RegisterMode(*mode.Class, 0);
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

bool TMapViewer::GetQuickInfo(const TFlatPoint& FlatPos, QString& Text) {
  Text.clear();
  if (!FDocument) return false;
  Text = MapText(QuickInfoText(*FDocument, SelectedLayerIndex, FlatPos, ViewScale()));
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
  LayerOf(Layer).Visible = Value ? 1 : 0;
}

void TMapViewer::GetLayerExtent(TLayerRef Layer, TFlatRect& R) { R = LayerOf(Layer).Extent; }

uint8_t TMapViewer::GetLayerTransparency(TLayerRef Layer) { return LayerOf(Layer).Transparency; }

bool TMapViewer::DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect&, TDeadline, TLayerDrawFlags) {
  const TMapViewerLayer& layer = LayerOf(Layer);
  if (const emf::TEmfPicture* picture = LayerPicture(layer)) {
    const TRect r = FlatRectToScreen(layer.Extent);
    emf::play(Canvas, *picture, QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
  }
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
  if (!Layer.HasPicture()) return nullptr;
  auto [it, fresh] = FPictures.try_emplace(&Layer);
  // A damaged picture is parsed once and then stays empty.
  if (fresh) it->second = emf::TEmfPicture::TryParse(Layer.Picture()).Picture;
  return it->second.get();
}

}  // namespace orvix
