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
  static constexpr QRgb kLayerKeyColor = 0x00000001;

  explicit TLayeredContainer(QWidget* parent = nullptr);

  TLayerRef GetCurrentLayer() const { return CurrentLayer; }
  void GetFullExtent(TFlatRect& r) override;
  bool DrawContent(QPainter& canvas, const TRect& pixelRect, TDeadline deadline) override;
  QImage& GetContentBitmap() override;
  void DoBeforeContentDraw(QPainter& canvas, const TRect& rect) override;
  bool CanGetQuickInfo() override;
  // A visible layer that is blended.
  bool ContentBlends() override;

  // Layer operations of descendants.
  virtual void DoBeforeLayerDraw(TLayerRef layer, QPainter& canvas, bool& handled,
                                 QImage* layerBitmap);
  // Returns false when the layer has to continue later.
  virtual bool DrawLayer(TLayerRef layer, QPainter& canvas, const TRect& pixelRect,
                         TDeadline deadline, TLayerDrawFlags flags);
  virtual void DoAfterLayerDraw(TLayerRef layer, QPainter& canvas, bool& handled,
                                QImage* layerBitmap);
  virtual void GetLayerExtent(TLayerRef layer, TFlatRect& r);
  virtual bool GetLayerVisible(TLayerRef layer);
  // Fills List with the layers to draw, topmost first.
  virtual void GetVisibleLayers(std::vector<TLayerRef>& list);
  virtual bool IsLayerDrawable(TLayerRef layer);
  // 0 opaque, 255 invisible.
  virtual uint8_t GetLayerTransparency(TLayerRef layer);
  virtual bool NeedsLayerBuffer(TLayerRef layer);
  virtual void SetLayerVisible(TLayerRef layer, bool value);
  virtual void DoLayerSelecting(TLayerRef oldLayer, TLayerRef newLayer);
  virtual void DoLayerSelected(TLayerRef oldLayer, TLayerRef newLayer);
  virtual void HighlightLayer(TLayerRef layer, bool on);

  // Makes Buffer stand for PixelRect of the target, filled with the key colour.
  // Ratio: the device pixels of the canvas the buffer is blended onto.
  static void PrepareLayerBuffer(QImage& buffer, const TRect& pixelRect, qreal ratio = 1);
  // Blends a layer drawn into Buffer onto Canvas at the top-left of PixelRect
  // with transparency T: a drawn colour C over D gives C a^2 + D (1 - a^2),
  // a = (255 - T) / 255; key-colour pixels leave the target unchanged.
  static void BlendLayerBuffer(QImage& buffer, QPainter& canvas, const TRect& pixelRect,
                               uint8_t transparency);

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
  bool DrawPendingLayer(QPainter& canvas, const TRect& pixelRect, TDeadline deadline);

  std::vector<TLayerRef> FPendingLayers;
  bool FLayerStarted = false;
  std::optional<QImage> FLayerBuffer;
};

}  // namespace orvix
