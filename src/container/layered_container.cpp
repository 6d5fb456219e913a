// Layer loop, layer buffer and blending of the layered container.
#include "container/layered_container.h"
#include "container/qt_geometry.h"

#include <algorithm>

#include <QPainter>
#include <QScopeGuard>

#include "container/device_image.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

bool DrawsOffScreen(const QPainter& Canvas) {
  return Canvas.device() && Canvas.device()->devType() == QInternal::Image;
}

}  // namespace

TLayeredContainer::TLayeredContainer(QWidget* Parent) : TCustomContainer(Parent) {}

void TLayeredContainer::GetFullExtent(TFlatRect& R) {
  TCustomContainer::GetFullExtent(R);
  if (!IsFlatRectEmpty(R)) return;
  std::vector<TLayerRef> layers;
  GetVisibleLayers(layers);
  R = EmptyFlatRect;
  for (TLayerRef layer : layers) {
    TFlatRect extent = EmptyFlatRect;
    GetLayerExtent(layer, extent);
    R = FlatRectUnion(R, extent);
  }
}

bool TLayeredContainer::DrawContent(QPainter& Canvas, const TRect& PixelRect,
                                    TDeadline Deadline) {
  bool complete = FPendingLayers.empty();
  while (!DeadlinePassed(Deadline) && !FPendingLayers.empty()) {
    if (DrawPendingLayer(Canvas, PixelRect, Deadline)) {
      FPendingLayers.pop_back();
      FLayerStarted = false;
    }
    if (FPendingLayers.empty()) complete = true;
  }
  return complete;
}

bool TLayeredContainer::DrawPendingLayer(QPainter& Canvas, const TRect& PixelRect,
                                         TDeadline Deadline) {
  TLayerRef layer = FPendingLayers.back();
  bool draw = IsLayerDrawable(layer);
  if (OnLayerDrawFilter) OnLayerDrawFilter(*this, layer, draw);
  if (!draw) return true;

  Canvas.save();
  const auto restore = qScopeGuard([&Canvas] { Canvas.restore(); });
  if (!IsPixelRectEmpty(PixelRect)) Canvas.setClipRect(ToQRect(PixelRect), Qt::IntersectClip);
  const bool useBuffer = DrawsOffScreen(Canvas) && NeedsLayerBuffer(layer);
  bool handled = false;
  if (!FLayerStarted) {
    FLayerStarted = true;
    if (useBuffer) {
      if (!FLayerBuffer) FLayerBuffer.emplace();
      PrepareLayerBuffer(*FLayerBuffer, PixelRect, Canvas.device()->devicePixelRatioF());
    } else {
      FLayerBuffer.reset();
    }
    DoBeforeLayerDraw(layer, Canvas, handled, useBuffer ? &*FLayerBuffer : nullptr);
  }

  bool done = true;
  try {
    if (useBuffer) {
      QPainter buffer(&*FLayerBuffer);
      buffer.translate(-PixelRect.Left, -PixelRect.Top);
      done = DrawLayer(layer, buffer, PixelRect, Deadline, TLayerDrawFlags::OffScreen);
    } else {
      done = DrawLayer(layer, Canvas, PixelRect, Deadline, TLayerDrawFlags::OffScreen);
    }
  } catch (...) {
    // A failing layer counts as drawn; the pass goes on with the next one.
    done = true;
  }
  if (done) {
    DoAfterLayerDraw(layer, Canvas, handled, useBuffer ? &*FLayerBuffer : nullptr);
    if (useBuffer) {
      BlendLayerBuffer(*FLayerBuffer, Canvas, PixelRect, GetLayerTransparency(layer));
      FLayerBuffer.reset();
    }
  }
  return done;
}

void TLayeredContainer::PrepareLayerBuffer(QImage& Buffer, const TRect& PixelRect, qreal Ratio) {
  const int w = std::max(PixelRect.Right - PixelRect.Left, 1);
  const int h = std::max(PixelRect.Bottom - PixelRect.Top, 1);
  if (LogicalWidth(Buffer) != w || LogicalHeight(Buffer) != h || Buffer.format() != QImage::Format_ARGB32 ||
      Buffer.devicePixelRatio() != Ratio)
    Buffer = NewDeviceImage(w, h, QImage::Format_ARGB32, Ratio);
  Buffer.fill(LayerKeyColor);
}

void TLayeredContainer::BlendLayerBuffer(QImage& Buffer, QPainter& Canvas, const TRect& PixelRect,
                                         uint8_t Transparency) {
  if (Buffer.isNull() || Transparency == 255) return;
  const int a = 255 - Transparency;
  for (int y = 0; y < Buffer.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(Buffer.scanLine(y));
    for (int x = 0; x < Buffer.width(); ++x) {
      const QRgb p = line[x];
      // Drawing leaves alpha opaque where the platform leaves it untouched,
      // so only the colour tells a drawn pixel from the key.
      if ((p & 0x00FFFFFF) == LayerKeyColor) {
        line[x] = 0;
        continue;
      }
      auto scale = [a](int c) { return (c * a + 127) / 255; };
      line[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), a);
    }
  }
  // The pixels are now premultiplied; the constant opacity applies a second time.
  QImage premultiplied(Buffer.constBits(), Buffer.width(), Buffer.height(), Buffer.bytesPerLine(),
                       QImage::Format_ARGB32_Premultiplied);
  premultiplied.setDevicePixelRatio(Buffer.devicePixelRatio());
  Canvas.save();
  Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  Canvas.setOpacity(a / 255.0);
  Canvas.drawImage(PixelRect.Left, PixelRect.Top, premultiplied);
  Canvas.restore();
}

QImage& TLayeredContainer::GetContentBitmap() {
  return FLayerBuffer ? *FLayerBuffer : TCustomContainer::GetContentBitmap();
}

void TLayeredContainer::DoBeforeContentDraw(QPainter& Canvas, const TRect& Rect) {
  TCustomContainer::DoBeforeContentDraw(Canvas, Rect);
  FPendingLayers.clear();
  GetVisibleLayers(FPendingLayers);
  FLayerStarted = false;
}

bool TLayeredContainer::ContentBlends() {
  std::vector<TLayerRef> layers;
  GetVisibleLayers(layers);
  return std::any_of(layers.begin(), layers.end(),
                     [this](TLayerRef Layer) { return IsLayerDrawable(Layer) && NeedsLayerBuffer(Layer); });
}

bool TLayeredContainer::CanGetQuickInfo() {
  return CurrentLayer && IsLayerDrawable(CurrentLayer);
}

void TLayeredContainer::DoBeforeLayerDraw(TLayerRef Layer, QPainter& Canvas, bool& Handled,
                                          QImage* LayerBitmap) {
  if (OnBeforeLayerDraw) OnBeforeLayerDraw(*this, Layer, Canvas, Handled);
  if (ActiveMode()) ActiveMode()->BeforeLayerDraw(Layer, Canvas, LayerBitmap);
}

bool TLayeredContainer::DrawLayer(TLayerRef, QPainter&, const TRect&, TDeadline, TLayerDrawFlags) {
  return true;
}

void TLayeredContainer::DoAfterLayerDraw(TLayerRef Layer, QPainter& Canvas, bool& Handled,
                                         QImage* LayerBitmap) {
  if (OnAfterLayerDraw) OnAfterLayerDraw(*this, Layer, Canvas, Handled);
  if (ActiveMode()) ActiveMode()->AfterLayerDraw(Layer, Canvas, LayerBitmap);
}

void TLayeredContainer::GetLayerExtent(TLayerRef, TFlatRect& R) { R = EmptyFlatRect; }
bool TLayeredContainer::GetLayerVisible(TLayerRef) { return true; }
void TLayeredContainer::GetVisibleLayers(std::vector<TLayerRef>&) {}
bool TLayeredContainer::IsLayerDrawable(TLayerRef Layer) {
  return GetLayerTransparency(Layer) != 255;
}
uint8_t TLayeredContainer::GetLayerTransparency(TLayerRef) { return 0; }
bool TLayeredContainer::NeedsLayerBuffer(TLayerRef Layer) {
  return GetLayerTransparency(Layer) > 0;
}
void TLayeredContainer::SetLayerVisible(TLayerRef, bool) {}
void TLayeredContainer::DoLayerSelecting(TLayerRef OldLayer, TLayerRef NewLayer) {
  if (OnLayerSelecting) OnLayerSelecting(*this, OldLayer, NewLayer);
}
void TLayeredContainer::DoLayerSelected(TLayerRef OldLayer, TLayerRef NewLayer) {
  if (OnLayerSelected) OnLayerSelected(*this, OldLayer, NewLayer);
}
void TLayeredContainer::HighlightLayer(TLayerRef, bool) {}

}  // namespace orvix
