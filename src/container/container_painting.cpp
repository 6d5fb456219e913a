// Off-screen content bitmap, dirty rectangle and window painting.
#include <algorithm>
#include <cfenv>
#include <cstdlib>

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/device_image.h"
#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/refresher.h"
#include "container/qt_geometry.h"
#include "container/tracker.h"

namespace orvix {
namespace {

int RoundUpToStep(int v, int step) { return std::max(step, (v + step - 1) / step * step); }

// Copies the part of Source that lands inside (0, 0, W, H) when Source is
// moved by -Offset; only the rest of that area gets Back.
void PaintShifted(QPainter& p, const QImage& source, TPoint offset, int w, int h,
                  const QColor& back) {
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  QRegion uncovered(0, 0, w, h);
  const QRect from = QRect(offset.X, offset.Y, w, h).intersected(LogicalRect(source));
  if (!from.isEmpty()) {
    const QRect to = from.translated(-offset.X, -offset.Y);
    p.drawImage(QRectF(to), source, QRectF(DeviceRect(from, source.devicePixelRatio())));
    uncovered -= to;
  }
  for (const QRect& r : uncovered) p.fillRect(r, back);
  p.restore();
}

}  // namespace

void TCustomContainer::SetColor(const QColor& color) {
  if (color == FColor) return;
  FColor = color;
  InvalidateAll(true, false);
}

bool TCustomContainer::CanRefresh() const {
  // While the picture is dragged the window shows a shifted copy of it.
  return !FDestroying && !FDragging && isVisible() && updatesEnabled();
}

void TCustomContainer::InvalidateContent(const TRect& pixelRect, bool erase, bool updateScroll) {
  if (FDestroying || !IsLive()) return;
  TRect r = PixelRectUnion(FPass.DirtyRect, pixelRect);
  // A strip still queued is drawn with this pass.
  r = PixelRectUnion(r, FPass.QueuedDirty);
  FPass.QueuedDirty = EmptyPixelRect;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, LogicalWidth(FPass.Content));
  r.Bottom = std::min(r.Bottom, LogicalHeight(FPass.Content));
  if (IsPixelRectEmpty(r)) return;
  FPass.DirtyRect = r;
  if (updateScroll) UpdateScrollBars();
  // The latest call's erase flag applies to the whole pending rectangle.
  FPass.EraseOnRedraw = erase;
  FPass.Started = false;
  FPass.Complete = false;
  TRefresher::Instance().Start();
  if (updateScroll && viewport()->underMouse()) SyntheticMouseMove();
}

void TCustomContainer::InvalidateAll(bool erase, bool updateScroll) {
  InvalidateContent({0, 0, LogicalWidth(FPass.Content), LogicalHeight(FPass.Content)}, erase, updateScroll);
}

bool TCustomContainer::RenderStep(QPainter& canvas, const TRect& r, bool noRefresh,
                                  TDeadline deadline) {
  if (FPass.Complete) return true;
  const bool continued = FPass.Started;
  try {
    // Foreign drawing code may have left another rounding mode behind.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    // Hatched brushes line up with the flat origin wherever drawing starts.
    const TPoint zero = FlatToScreen({0, 0});
    canvas.setBrushOrigin((-zero.X) % 8, (-zero.Y) % 8);
    canvas.save();
    const auto restore = qScopeGuard([&canvas] { canvas.restore(); });
    const bool clipped = !IsPixelRectEmpty(r);
    if (clipped) canvas.setClipRect(ToQRect(r), Qt::IntersectClip);
    if (!FPass.Started) {
      if (FPass.EraseOnRedraw && clipped) canvas.fillRect(ToQRect(r), FColor);
      DoBeforeContentDraw(canvas, r);
      FPass.Started = true;
    }
    if (DrawContent(canvas, r, deadline)) {
      FPass.Complete = true;
      FPass.DirtyRect = EmptyPixelRect;
    }
    if (FPass.Complete) {
      DoAfterContentDraw(canvas, r);
      StartQueuedStrip();
    }
  } catch (...) {
    ReportException(std::current_exception());
    return false;
  }
  if (!noRefresh && canvas.device() == &FPass.Content) {
    // Progress shows by copying just the rectangle; the whole window is
    // repainted only when a pass starts or ends.
    if (continued && !FPass.Complete) {
      viewport()->update(ToQRect(r));
    } else {
      EndPresentation();
      viewport()->update();
    }
  }
  return true;
}

bool TCustomContainer::RenderPending(TDeadline deadline) {
  if (FPass.Complete) return true;
  QPainter canvas(&FPass.Content);
  for (;;) {
    const bool queued = !IsPixelRectEmpty(FPass.QueuedDirty);
    if (!RenderStep(canvas, FPass.DirtyRect, false, deadline)) return false;
    // The queued strip goes on in the same slice when time is left.
    const bool strip = queued && IsPixelRectEmpty(FPass.QueuedDirty);
    if (FPass.Complete || !strip || DeadlinePassed(deadline)) return true;
  }
}

void TCustomContainer::StartQueuedStrip() {
  if (IsPixelRectEmpty(FPass.QueuedDirty)) return;
  const TRect strip = FPass.QueuedDirty;
  FPass.QueuedDirty = EmptyPixelRect;
  InvalidateContent(strip, true, false);
}

void TCustomContainer::InvalidateUncovered(TPoint offset) {
  const int w = LogicalWidth(FPass.Content), h = LogicalHeight(FPass.Content);
  // The picture moved by -Offset.
  const int dx = -offset.X, dy = -offset.Y;
  if (!FPass.Complete || (dx == 0 && dy == 0) || std::abs(dx) >= w || std::abs(dy) >= h)
    return InvalidateAll(true, true);
  const TRect columns = dx > 0 ? TRect{0, 0, dx, h} : TRect{w + dx, 0, w, h};
  const TRect rows = dy > 0 ? TRect{0, 0, w, dy} : TRect{0, h + dy, w, h};
  if (dy == 0) return InvalidateContent(columns, true, true);
  if (dx == 0) return InvalidateContent(rows, true, true);
  // Two strips: one drawn after the other, so that the picture between
  // them is not drawn again.
  InvalidateContent(rows, true, true);
  FPass.QueuedDirty = columns;
}

void TCustomContainer::ResizeBuffer() {
  UpdateScrollBars();
  if (FPass.Content.isNull() || !IsLive()) return;
  const int w = RoundUpToStep(ClientWidth(), kBufferStep);
  const int h = RoundUpToStep(ClientHeight(), kBufferStep);
  const qreal ratio = ScreenPixelRatio();
  // On another screen the kept pixels are of the wrong resolution.
  if (ratio != FPass.Content.devicePixelRatio()) return RebuildBuffer(w, h, ratio);
  const int oldW = LogicalWidth(FPass.Content), oldH = LogicalHeight(FPass.Content);
  if (w == oldW && h == oldH) return;
  QImage bigger = NewDeviceImage(w, h, QImage::Format_RGB32, ratio);
  if (bigger.isNull()) {
    // Out of memory for a fresh one: reuse the old pixels.
    bigger = FPass.Content.copy(DeviceRect(QRect(0, 0, w, h), ratio));
  } else {
    bigger.fill(FColor);
    QPainter p(&bigger);
    p.drawImage(0, 0, FPass.Content);
  }
  if (bigger.isNull()) return;
  FPass.Content = std::move(bigger);
  if (!IsPixelRectEmpty(FPass.DirtyRect)) {
    FPass.DirtyRect.Right = std::min(FPass.DirtyRect.Right, w);
    FPass.DirtyRect.Bottom = std::min(FPass.DirtyRect.Bottom, h);
    // Whatever was still to draw lay in the part that was cut away.
    if (IsPixelRectEmpty(FPass.DirtyRect)) {
      FPass.DirtyRect = EmptyPixelRect;
      FPass.Complete = true;
    }
  }
  // The kept pixels are right as they are: only the newly exposed strip,
  // already in the background colour, is drawn. Growing both ways exposes an
  // L, and the whole picture is drawn again: over its kept copy, against
  // flicker, unless that would blend translucent layers twice. A picture
  // still incomplete is erased first either way.
  const bool erase = !FPass.Complete;
  if (w > oldW && h > oldH)
    InvalidateAll(erase || ContentBlends(), true);
  else if (w > oldW)
    InvalidateContent({oldW, 0, w, h}, erase, true);
  else if (h > oldH)
    InvalidateContent({0, oldH, w, h}, erase, true);
}

void TCustomContainer::RebuildBuffer(int w, int h, qreal ratio) {
  QImage fresh = NewDeviceImage(w, h, QImage::Format_RGB32, ratio);
  if (fresh.isNull()) return;
  fresh.fill(FColor);
  FPass.Content = std::move(fresh);
  FPass.DirtyRect = EmptyPixelRect;
  FPass.QueuedDirty = EmptyPixelRect;
  InvalidateAll(true, true);
}

qreal TCustomContainer::ScreenPixelRatio() const { return viewport()->devicePixelRatioF(); }

QImage& TCustomContainer::GetOverlayBitmap() {
  if (!FPass.OverlayPrepared) {
    FPass.OverlayPrepared = true;
    const QImage& content = GetContentBitmap();
    if (FPass.Overlay.size() != content.size() || FPass.Overlay.format() != content.format() ||
        FPass.Overlay.devicePixelRatio() != content.devicePixelRatio()) {
      FPass.Overlay = QImage(content.size(), content.format());
      FPass.Overlay.setDevicePixelRatio(content.devicePixelRatio());
    }
    QPainter p(&FPass.Overlay);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, content);
  }
  return FPass.Overlay;
}

void TCustomContainer::paintEvent(QPaintEvent*) {
  FPass.OverlayPrepared = false;
  QPainter window(viewport());
  if (FPass.Presented) {
    PaintShifted(window, *FPass.Presented, FPass.PresentedOffset, viewport()->width(), viewport()->height(),
                 FColor);
    return;
  }
  if (!IsLive()) {
    window.fillRect(viewport()->rect(), FColor);
    return;
  }
  // A move to a screen of another pixel ratio shows in the first paint there.
  if (ScreenPixelRatio() != FPass.Content.devicePixelRatio()) ResizeBuffer();
  DoBeforePaint();
  if (FTracker->HasDrawing()) DrawTrackings(GetOverlayBitmap());
  DrawOverlay();
  window.drawImage(0, 0, FPass.OverlayPrepared ? FPass.Overlay : GetContentBitmap());
  DoAfterPaint(window);
}

void TCustomContainer::DrawShifted(const QImage& bitmap, TPoint offset, int height, int width,
                                   QPainter* canvas) {
  const int w = width < 1 ? ClientWidth() : width;
  const int h = height < 1 ? ClientHeight() : height;
  if (canvas) {
    if (canvas->device() == &bitmap)
      PaintShifted(*canvas, bitmap.copy(), offset, w, h, FColor);
    else
      PaintShifted(*canvas, bitmap, offset, w, h, FColor);
    return;
  }
  // The window paints the bitmap shifted itself: no frame is composed.
  Present(bitmap, offset);
}

void TCustomContainer::Present(QImage frame, TPoint offset) {
  FPass.Presented = std::move(frame);
  FPass.PresentedOffset = offset;
  viewport()->repaint();
}

void TCustomContainer::EndPresentation() {
  if (!FPass.Presented) return;
  FPass.Presented.reset();
  viewport()->update();
}

}  // namespace orvix
