#pragma once
// TLayeredContainer: content as an ordered stack of layers. A layer is an
// opaque reference of the descendant; every question about it is a virtual
// operation. Layers are drawn bottom-up inside the time-sliced content passes
// and semi-transparent ones are blended through an off-screen buffer.

#include <functional>
#include <optional>
#include <vector>

#include "container/custom_container.h"
#include "container/layer_ref.h"

namespace orvix {

class TLayeredContainer : public TCustomContainer {
  Q_OBJECT
public:
  // Key colour of a fresh layer buffer: 32-bit pixel value 1, alpha 0.
  static constexpr QRgb LayerKeyColor = 0x00000001;

  explicit TLayeredContainer(QWidget* Parent = nullptr);

  TLayerRef GetCurrentLayer() const { return CurrentLayer; }
  void GetFullExtent(TFlatRect& R) override;
  bool DrawContent(QPainter& Canvas, const TRect& PixelRect, TDeadline Deadline) override;
  QImage& GetContentBitmap() override;
  void DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect) override;
  bool CanGetQuickInfo() override;
  // A visible layer that is blended.
  bool ContentBlends() override;

  // Layer operations of descendants.
  virtual void DoBeforeLayerDraw(TLayerRef Layer, QPainter& Canvas, bool& Handled,
                                 QImage* LayerBitmap);
  // Returns false when the layer has to continue later.
  virtual bool DrawLayer(TLayerRef Layer, QPainter& Canvas, const TRect& PixelRect,
                         TDeadline Deadline, TLayerDrawFlags Flags);
  virtual void DoAfterLayerDraw(TLayerRef Layer, QPainter& Canvas, bool& Handled,
                                QImage* LayerBitmap);
  virtual void GetLayerExtent(TLayerRef Layer, TFlatRect& R);
  virtual bool GetLayerVisible(TLayerRef Layer);
  // Fills List with the layers to draw, topmost first.
  virtual void GetVisibleLayers(std::vector<TLayerRef>& List);
  virtual bool IsLayerDrawable(TLayerRef Layer);
  // 0 opaque, 255 invisible.
  virtual uint8_t GetLayerTransparency(TLayerRef Layer);
  virtual bool NeedsLayerBuffer(TLayerRef Layer);
  virtual void SetLayerVisible(TLayerRef Layer, bool Value);
  virtual void DoLayerSelecting(TLayerRef OldLayer, TLayerRef NewLayer);
  virtual void DoLayerSelected(TLayerRef OldLayer, TLayerRef NewLayer);
  virtual void HighlightLayer(TLayerRef Layer, bool On);

  // Makes Buffer stand for PixelRect of the target, filled with the key colour.
  // Ratio: the device pixels of the canvas the buffer is blended onto.
  static void PrepareLayerBuffer(QImage& Buffer, const TRect& PixelRect, qreal Ratio = 1);
  // Blends a layer drawn into Buffer onto Canvas at the top-left of PixelRect
  // with transparency T: a drawn colour C over D gives C a^2 + D (1 - a^2),
  // a = (255 - T) / 255; key-colour pixels leave the target unchanged.
  static void BlendLayerBuffer(QImage& Buffer, QPainter& Canvas, const TRect& PixelRect,
                               uint8_t Transparency);

  // Events.
  using TLayerDrawEvent = std::function<void(TLayeredContainer&, TLayerRef, QPainter&, bool&)>;
  TLayerDrawEvent OnBeforeLayerDraw;
  TLayerDrawEvent OnAfterLayerDraw;
  std::function<void(TLayeredContainer&, TLayerRef, bool&)> OnLayerDrawFilter;
  std::function<void(TLayeredContainer&, TLayerRef, TLayerRef)> OnLayerSelecting;
  std::function<void(TLayeredContainer&, TLayerRef, TLayerRef)> OnLayerSelected;

  // Layers still to be drawn in the current pass, drawn from the end.
  const std::vector<TLayerRef>& PendingLayers() const { return FPendingLayers; }
  bool LayerStarted() const { return FLayerStarted; }
  // Nothing in the viewer sets it.
  TLayerRef CurrentLayer = nullptr;

private:
  // Draws the last pending layer; returns whether it is done.
  bool DrawPendingLayer(QPainter& Canvas, const TRect& PixelRect, TDeadline Deadline);

  std::vector<TLayerRef> FPendingLayers;
  bool FLayerStarted = false;
  std::optional<QImage> FLayerBuffer;
};

}  // namespace orvix
