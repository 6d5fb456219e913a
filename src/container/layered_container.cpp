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

bool DrawsOffScreen(const QPainter& canvas) {
  return canvas.device() && canvas.device()->devType() == QInternal::Image;
}

}  // namespace

TLayeredContainer::TLayeredContainer(QWidget* parent) : TCustomContainer(parent) {}

// A non-empty extent from the base class wins. Only otherwise are the visible layers asked, and
// with none of them the result stays EmptyFlatRect.
void TLayeredContainer::GetFullExtent(TFlatRect& r) {
  TCustomContainer::GetFullExtent(r);
  if (!IsFlatRectEmpty(r)) return;
  std::vector<TLayerRef> layers;
  GetVisibleLayers(layers);
  r = EmptyFlatRect;
  for (TLayerRef layer : layers) {
    TFlatRect extent = EmptyFlatRect;
    GetLayerExtent(layer, extent);
    r = FlatRectUnion(r, extent);
  }
}

bool TLayeredContainer::DrawContent(QPainter& canvas, const TRect& pixelRect,
                                    TDeadline deadline) {
  // An empty list is complete even when the deadline has already passed. With layers left, a
  // passed deadline gives false and the next call resumes with the same list.
  bool complete = FPendingLayers.empty();
  while (!DeadlinePassed(deadline) && !FPendingLayers.empty()) {
    if (DrawPendingLayer(canvas, pixelRect, deadline)) {
      // The list is topmost first, so taking from the back draws bottom-up. Clearing FLayerStarted
      // gives the next layer its own buffer setup and before-draw call.
      FPendingLayers.pop_back();
      FLayerStarted = false;
    }
    if (FPendingLayers.empty()) complete = true;
  }
  return complete;
}

bool TLayeredContainer::DrawPendingLayer(QPainter& canvas, const TRect& pixelRect,
                                         TDeadline deadline) {
  TLayerRef layer = FPendingLayers.back();
  bool draw = IsLayerDrawable(layer);
  // The filter gets the drawable state as a proposal and may turn it either way. A refused layer
  // counts as done and leaves the list without before or after calls.
  if (OnLayerDrawFilter) OnLayerDrawFilter(*this, layer, draw);
  if (!draw) return true;

  canvas.save();
  // Undoes the clip on every way out, including an exception from a before or after hook, so it
  // can't narrow the next layer.
  const auto restore = qScopeGuard([&canvas] { canvas.restore(); });
  if (!IsPixelRectEmpty(pixelRect)) canvas.setClipRect(ToQRect(pixelRect), Qt::IntersectClip);
  const bool useBuffer = DrawsOffScreen(canvas) && NeedsLayerBuffer(layer);
  bool handled = false;
  if (!FLayerStarted) {
    // Set once per layer and kept across slices: preparing the buffer again would wipe what an
    // earlier slice drew.
    FLayerStarted = true;
    if (useBuffer) {
      if (!FLayerBuffer) FLayerBuffer.emplace();
      PrepareLayerBuffer(*FLayerBuffer, pixelRect, canvas.device()->devicePixelRatioF());
    } else {
      // A leftover buffer would be handed out by GetContentBitmap in place of the base bitmap.
      FLayerBuffer.reset();
    }
    DoBeforeLayerDraw(layer, canvas, handled, useBuffer ? &*FLayerBuffer : nullptr);
  }

  bool done = true;
  try {
    if (useBuffer) {
      QPainter buffer(&*FLayerBuffer);
      // The layer keeps drawing in canvas coordinates: with pixelRect.Left at 100, x = 130 lands
      // at x = 30 of the buffer.
      buffer.translate(-pixelRect.Left, -pixelRect.Top);
      done = DrawLayer(layer, buffer, pixelRect, deadline, TLayerDrawFlags::OffScreen);
    } else {
      done = DrawLayer(layer, canvas, pixelRect, deadline, TLayerDrawFlags::OffScreen);
    }
  } catch (...) {
    // A failing layer counts as drawn; the pass goes on with the next one.
    done = true;
  }
  if (done) {
    // Runs before the blend, so whatever the hook paints into the layer bitmap is blended with the
    // layer. An unfinished layer skips this block and keeps its buffer for the next slice.
    DoAfterLayerDraw(layer, canvas, handled, useBuffer ? &*FLayerBuffer : nullptr);
    if (useBuffer) {
      BlendLayerBuffer(*FLayerBuffer, canvas, pixelRect, GetLayerTransparency(layer));
      FLayerBuffer.reset();
    }
  }
  return done;
}

// Reuses the image when logical size, format and ratio all match and replaces it otherwise; an
// empty rectangle still gets a 1 by 1 buffer.
void TLayeredContainer::PrepareLayerBuffer(QImage& buffer, const TRect& pixelRect, qreal ratio) {
  const int w = std::max(pixelRect.Right - pixelRect.Left, 1);
  const int h = std::max(pixelRect.Bottom - pixelRect.Top, 1);
  if (LogicalWidth(buffer) != w || LogicalHeight(buffer) != h || buffer.format() != QImage::Format_ARGB32 ||
      buffer.devicePixelRatio() != ratio)
    buffer = NewDeviceImage(w, h, QImage::Format_ARGB32, ratio);
  buffer.fill(kLayerKeyColor);
}

// Turns the buffer in place into premultiplied pixels, so it can be blended only once per
// preparation. With transparency 127, a is 128: a red of 200 becomes (200 * 128 + 127) / 255 = 100
// with alpha 128, and the draw then applies opacity 128 / 255.
void TLayeredContainer::BlendLayerBuffer(QImage& buffer, QPainter& canvas, const TRect& pixelRect,
                                         uint8_t transparency) {
  if (buffer.isNull() || transparency == 255) return;
  const int a = 255 - transparency;
  for (int y = 0; y < buffer.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(buffer.scanLine(y));
    for (int x = 0; x < buffer.width(); ++x) {
      const QRgb p = line[x];
      // Drawing leaves alpha opaque where the platform leaves it untouched,
      // so only the colour tells a drawn pixel from the key.
      if ((p & 0x00FFFFFF) == kLayerKeyColor) {
        line[x] = 0;
        continue;
      }
      auto scale = [a](int c) { return (c * a + 127) / 255; };
      line[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), a);
    }
  }
  // The pixels are now premultiplied; the constant opacity applies a second time.
  QImage premultiplied(buffer.constBits(), buffer.width(), buffer.height(), buffer.bytesPerLine(),
                       QImage::Format_ARGB32_Premultiplied);
  // This image shares the buffer's memory without copying, but not its ratio; at ratio 2, 200
  // device pixels must cover 100 logical units.
  premultiplied.setDevicePixelRatio(buffer.devicePixelRatio());
  canvas.save();
  canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  canvas.setOpacity(a / 255.0);
  canvas.drawImage(pixelRect.Left, pixelRect.Top, premultiplied);
  canvas.restore();
}

// While a buffered layer is in progress, its buffer stands in for the content bitmap, also for the
// hooks.
QImage& TLayeredContainer::GetContentBitmap() {
  return FLayerBuffer ? *FLayerBuffer : TCustomContainer::GetContentBitmap();
}

// Starts a pass and must run before its DrawContent calls. Layers left from an interrupted pass
// are dropped, and a stale FLayerStarted would skip the first layer's setup.
void TLayeredContainer::DoBeforeContentDraw(QPainter& canvas, const TRect& rect) {
  TCustomContainer::DoBeforeContentDraw(canvas, rect);
  FPendingLayers.clear();
  GetVisibleLayers(FPendingLayers);
  FLayerStarted = false;
}

bool TLayeredContainer::ContentBlends() {
  std::vector<TLayerRef> layers;
  GetVisibleLayers(layers);
  return std::any_of(layers.begin(), layers.end(),
                     [this](TLayerRef layer) { return IsLayerDrawable(layer) && NeedsLayerBuffer(layer); });
}

bool TLayeredContainer::CanGetQuickInfo() {
  return CurrentLayer && IsLayerDrawable(CurrentLayer);
}

void TLayeredContainer::DoBeforeLayerDraw(TLayerRef layer, QPainter& canvas, bool& handled,
                                          QImage* layerBitmap) {
  if (OnBeforeLayerDraw) OnBeforeLayerDraw(*this, layer, canvas, handled);
  if (ActiveMode()) ActiveMode()->BeforeLayerDraw(layer, canvas, layerBitmap);
}

bool TLayeredContainer::DrawLayer(TLayerRef, QPainter&, const TRect&, TDeadline, TLayerDrawFlags) {
  return true;
}

void TLayeredContainer::DoAfterLayerDraw(TLayerRef layer, QPainter& canvas, bool& handled,
                                         QImage* layerBitmap) {
  if (OnAfterLayerDraw) OnAfterLayerDraw(*this, layer, canvas, handled);
  if (ActiveMode()) ActiveMode()->AfterLayerDraw(layer, canvas, layerBitmap);
}

void TLayeredContainer::GetLayerExtent(TLayerRef, TFlatRect& r) { r = EmptyFlatRect; }
bool TLayeredContainer::GetLayerVisible(TLayerRef) { return true; }
void TLayeredContainer::GetVisibleLayers(std::vector<TLayerRef>&) {}
bool TLayeredContainer::IsLayerDrawable(TLayerRef layer) {
  return GetLayerTransparency(layer) != 255;
}
uint8_t TLayeredContainer::GetLayerTransparency(TLayerRef) { return 0; }
// With the base rules on an image canvas, transparency 0 draws directly, 1 to 254 goes through the
// buffer and 255 is not drawn at all.
bool TLayeredContainer::NeedsLayerBuffer(TLayerRef layer) {
  return GetLayerTransparency(layer) > 0;
}
void TLayeredContainer::SetLayerVisible(TLayerRef, bool) {}
void TLayeredContainer::DoLayerSelecting(TLayerRef oldLayer, TLayerRef newLayer) {
  if (OnLayerSelecting) OnLayerSelecting(*this, oldLayer, newLayer);
}
void TLayeredContainer::DoLayerSelected(TLayerRef oldLayer, TLayerRef newLayer) {
  if (OnLayerSelected) OnLayerSelected(*this, oldLayer, newLayer);
}
void TLayeredContainer::HighlightLayer(TLayerRef, bool) {}

}  // namespace orvix
