// Extent, zooming, panning, the view history and the mouse wheel.
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include "container/custom_container.h"
#include "container/device_image.h"
#include "container/image_shift.h"
#include "geometry/flat_rect.h"
#include "geometry/tolerance.h"
#include "container/refresher.h"
#include "container/zoom_animation.h"

namespace orvix {
namespace {

constexpr double kStepFactor = 1.25;
constexpr double kFineStepFactor = 1.1;

double Width(const TFlatRect& r) { return r.Right - r.Left; }
double Height(const TFlatRect& r) { return r.Top - r.Bottom; }

}  // namespace

void TCustomContainer::GetFullExtent(TFlatRect& r) {
  r = EmptyFlatRect;
  if (OnGetFullExtent) OnGetFullExtent(*this, r);
}

TFlatRect TCustomContainer::FullExtent() {
  TFlatRect r = EmptyFlatRect;
  GetFullExtent(r);
  return r;
}

void TCustomContainer::ZoomToFullExtent(TZoomMode mode) {
  const TFlatRect e = FullExtent();
  if (!IsFlatRectEmpty(e)) ZoomToRect(e, mode);
}

void TCustomContainer::ZoomToRect(const TFlatRect& rect, TZoomMode mode) {
  // Nothing to fit, or a zero client size: leave the view alone.
  if (const std::optional<TRectFit> fit = FitRect(rect, ClientWidth(), ClientHeight()))
    CenterOn(FlatRectCenter(fit->Rect), mode, fit->Scale);
}

void TCustomContainer::CenterOn(const TFlatPoint& p, TZoomMode mode, double scale) {
  if (IsZero(scale)) return;
  const double s = ValidateScale(scale);
  SetView({p.X - ClientWidth() / 2.0 / s, p.Y + ClientHeight() / 2.0 / s}, mode, s);
}

void TCustomContainer::ZoomToScale(TZoomMode mode, double scale) {
  if (IsZero(scale)) return;
  const double s = ValidateScale(scale);
  if (SameValue(s, FViewScale)) return;
  const double w = ClientWidth(), h = ClientHeight();
  SetView({FViewOrigin.X + (w / FViewScale - w / s) / 2, FViewOrigin.Y - (h / FViewScale - h / s) / 2},
          mode, s);
}

void TCustomContainer::ZoomInStep(std::optional<TPoint> point, TZoomMode mode, bool fine) {
  const double f = fine ? kFineStepFactor : kStepFactor;
  if (!point) return ZoomToScale(mode, FViewScale * f);
  const TFlatPoint p = ScreenToFlat(*point);
  const TFlatRect v = GetViewRect();
  ZoomToRect({p.X - (p.X - v.Left) / f, p.Y + (v.Top - p.Y) / f, p.X + (v.Right - p.X) / f,
              p.Y - (p.Y - v.Bottom) / f},
             mode);
}

void TCustomContainer::ZoomOutStep(std::optional<TPoint> point, TZoomMode mode, bool fine) {
  const double f = fine ? kFineStepFactor : kStepFactor;
  if (!point) return ZoomToScale(mode, FViewScale / f);
  const TFlatPoint p = ScreenToFlat(*point);
  const TFlatRect v = GetViewRect();
  ZoomToRect({p.X - (p.X - v.Left) * f, p.Y + (v.Top - p.Y) * f, p.X + (v.Right - p.X) * f,
              p.Y - (p.Y - v.Bottom) * f},
             mode);
}

void TCustomContainer::PanBy(TPoint* pixelOffset, TZoomMode mode, double dx, double dy) {
  const TFlatRect v = GetViewRect();
  if (IsFlatRectEmpty(v)) return;
  if (pixelOffset)
    *pixelOffset = {static_cast<int32_t>(RoundHalfEven(dx * FViewScale)),
                    static_cast<int32_t>(RoundHalfEven(dy * FViewScale))};
  ZoomToRect({v.Left + dx, v.Top + dy, v.Right + dx, v.Bottom + dy}, mode);
}

void TCustomContainer::SetView(const TFlatPoint& origin, TZoomMode mode, double scale) {
  if (IsZero(scale)) return;
  // A view that cannot be shown is no view (damaged extents can produce it).
  if (!std::isfinite(origin.X) || !std::isfinite(origin.Y) || !std::isfinite(scale)) return;
  const double s = ValidateScale(scale);
  if (SameValue(s, FViewScale) && SameValue(origin.X, FViewOrigin.X) &&
      SameValue(origin.Y, FViewOrigin.Y))
    return;
  const bool animate = mode != TZoomMode::zmNone && !TRefresher::Instance().IsActive() &&
                       !IsFlatRectEmpty(FullExtent());
  const bool zoomingIn = FViewScale < s;
  TRect from, to;
  TFlatRect oldView{};
  if (zoomingIn)
    to = ClientRect();
  else {
    oldView = GetViewRect();
    from = ClientRect();
  }
  PushView();
  const TViewport old = Viewport();
  SetOriginAndScale(origin, s);
  if (zoomingIn)
    from = old.FlatRectToScreen(GetViewRect());  // the part of the old picture that fills the window
  else
    to = FlatRectToScreen(oldView);  // where the old picture ends up
  if (animate && isVisible()) AnimateZoom(from, to, mode == TZoomMode::zmQuick, FColor, from, FPass.Content);
  ViewChanged();
  const int bw = LogicalWidth(FPass.Content), bh = LogicalHeight(FPass.Content);
  const bool horizontalPan = origin.Y == old.Origin.Y;
  const int shift = horizontalPan ? to.Left - from.Left : to.Top - from.Top;
  if (FPass.Complete && s == old.Scale && (horizontalPan || origin.X == old.Origin.X) &&
      ShiftDeviceImage(FPass.Content, horizontalPan ? shift : 0, horizontalPan ? 0 : shift)) {
    // A pure pan along one axis keeps the drawn picture; only the strip
    // that comes into view is drawn.
    const bool horizontal = horizontalPan;
    const int d = shift;
    TRect strip;
    if (horizontal)
      strip = d > 0 ? TRect{0, 0, d, bh} : TRect{bw + d, 0, bw, bh};
    else
      strip = d > 0 ? TRect{0, 0, bw, d} : TRect{0, bh + d, bw, bh};
    InvalidateContent(strip, true, true);
  } else {
    InvalidateAll(true, true);
  }
  // An animation's last frame stays on the window until the new pass starts.
}

void TCustomContainer::PushView() { FHistory.Push({FViewScale, FViewOrigin}); }

void TCustomContainer::PreviousView() {
  TContainerView view;
  // The view that is left waits in the forward list: repeated calls walk back.
  if (!FHistory.Back({FViewScale, FViewOrigin}, view)) return;
  const TViewHistory::TRestoring restoring(FHistory);
  SetView(view.Origin, TZoomMode::zmAnimated, view.Scale);
}

void TCustomContainer::NextView() {
  TContainerView view;
  if (!FHistory.Forward({FViewScale, FViewOrigin}, view)) return;
  const TViewHistory::TRestoring restoring(FHistory);
  SetView(view.Origin, TZoomMode::zmAnimated, view.Scale);
}

bool TCustomContainer::CanScaleBy(double factor) {
  const double wanted = FViewScale * factor;
  return std::fabs(ValidateScale(wanted) - wanted) <= FViewScale * 1e-10;
}

void TCustomContainer::ZoomInToFrame(const TFlatRect& frame) { ZoomToRect(frame, TZoomMode::zmAnimated); }

void TCustomContainer::ZoomOutToFrame(const TFlatRect& frame) {
  const TFlatRect v = GetViewRect();
  const double b = Width(frame) / Width(v);
  const double s = ValidateScale(FViewScale * b);
  if (std::fabs(s - FViewScale * b) < FViewScale * 1e-10) {
    // The visible picture shrinks into the frame.
    SetView({FViewOrigin.X - (frame.Left - FViewOrigin.X) / b,
             FViewOrigin.Y - (frame.Top - FViewOrigin.Y) / b},
            TZoomMode::zmAnimated, s);
  } else {
    ZoomToScale(TZoomMode::zmAnimated, s);
  }
}

void TCustomContainer::FinishDragPan(TPoint offset, bool tracking) {
  // The window's shifted copy shares the bitmap: let it go first, so that
  // the shift needs no second copy.
  EndPresentation();
  // The uncovered strips keep stale pixels until they are redrawn.
  const bool shifted = ShiftDeviceImage(FPass.Content, -offset.X, -offset.Y);
  PushView();
  FViewOrigin = {FViewOrigin.X + offset.X / FViewScale, FViewOrigin.Y - offset.Y / FViewScale};
  if (!tracking) ViewChanged();
  if (shifted)
    InvalidateUncovered(offset);
  else
    InvalidateAll(true, true);
}

bool TCustomContainer::WheelStep(TShiftState shift, TPoint screenPos, bool down) {
  bool handled = false;
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseWheel(shift, screenPos, down, handled); });
  if (handled) return true;
  const QPoint client = viewport()->mapFromGlobal(QPoint(screenPos.X, screenPos.Y));
  const TPoint at{client.x(), client.y()};
  const TFlatRect v = GetViewRect();
  const double step = 120 * Height(v) / (300.0 * std::max(1, QApplication::wheelScrollLines()));
  const TShiftState keys = shift & (ssShift | ssAlt | ssCtrl);
  if (keys == 0) {
    if (down)
      ZoomOutStep(at, TZoomMode::zmQuick, true);
    else
      ZoomInStep(at, TZoomMode::zmQuick, true);
  } else if (keys == ssShift) {
    PanBy(nullptr, TZoomMode::zmQuick, 0, down ? step : -step);
  } else if (keys == ssCtrl) {
    // Both directions step by the visible height, so they move alike.
    PanBy(nullptr, TZoomMode::zmQuick, down ? -step : step, 0);
  }
  return true;
}

void TCustomContainer::wheelEvent(QWheelEvent* event) {
  // Whole notches of 120 units; smaller turns add up.
  FWheelRemainder += event->angleDelta().y();
  const TShiftState shift = ShiftStateFrom(event->modifiers(), event->buttons());
  const QPoint global = event->globalPosition().toPoint();
  while (FWheelRemainder >= 120 || FWheelRemainder <= -120) {
    const bool down = FWheelRemainder < 0;
    FWheelRemainder += down ? 120 : -120;
    WheelStep(shift, {global.x(), global.y()}, down);
  }
  event->accept();
}

void TCustomContainer::AnimateZoom(TRect from, TRect to, bool quick, const QColor& backColor,
                                   TRect source, const QImage& sourceImage) {
  if (!TZoomAnimator::Animates(quick)) return;
  // The frame starts as what the window shows now.
  const int w = std::max(ClientWidth(), 1), h = std::max(ClientHeight(), 1);
  try {
    FPass.Presented = (FPass.Presented ? *FPass.Presented : GetContentBitmap())
                     .copy(DeviceRect(QRect(0, 0, w, h), GetContentBitmap().devicePixelRatio()))
                     .convertToFormat(QImage::Format_RGB32);
  } catch (...) {
    return;  // no memory for the frame: no animation
  }
  FPass.PresentedOffset = {0, 0};
  FAnimator.Run(*FPass.Presented, from, to, quick, backColor, source, sourceImage);
}

}  // namespace orvix
