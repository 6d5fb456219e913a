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

constexpr double StepFactor = 1.25;
constexpr double FineStepFactor = 1.1;

double Width(const TFlatRect& R) { return R.Right - R.Left; }
double Height(const TFlatRect& R) { return R.Top - R.Bottom; }

}  // namespace

void TCustomContainer::GetFullExtent(TFlatRect& R) {
  R = EmptyFlatRect;
  if (OnGetFullExtent) OnGetFullExtent(*this, R);
}

TFlatRect TCustomContainer::FullExtent() {
  TFlatRect r = EmptyFlatRect;
  GetFullExtent(r);
  return r;
}

void TCustomContainer::ZoomToFullExtent(TZoomMode Mode) {
  const TFlatRect e = FullExtent();
  if (!IsFlatRectEmpty(e)) ZoomToRect(e, Mode);
}

void TCustomContainer::ZoomToRect(const TFlatRect& Rect, TZoomMode Mode) {
  // Nothing to fit, or a zero client size: leave the view alone.
  if (const std::optional<TRectFit> fit = FitRect(Rect, ClientWidth(), ClientHeight()))
    CenterOn(FlatRectCenter(fit->Rect), Mode, fit->Scale);
}

void TCustomContainer::CenterOn(const TFlatPoint& P, TZoomMode Mode, double Scale) {
  if (IsZero(Scale)) return;
  const double s = ValidateScale(Scale);
  SetView({P.X - ClientWidth() / 2.0 / s, P.Y + ClientHeight() / 2.0 / s}, Mode, s);
}

void TCustomContainer::ZoomToScale(TZoomMode Mode, double Scale) {
  if (IsZero(Scale)) return;
  const double s = ValidateScale(Scale);
  if (SameValue(s, FViewScale)) return;
  const double w = ClientWidth(), h = ClientHeight();
  SetView({FViewOrigin.X + (w / FViewScale - w / s) / 2, FViewOrigin.Y - (h / FViewScale - h / s) / 2},
          Mode, s);
}

void TCustomContainer::ZoomInStep(std::optional<TPoint> Point, TZoomMode Mode, bool Fine) {
  const double f = Fine ? FineStepFactor : StepFactor;
  if (!Point) return ZoomToScale(Mode, FViewScale * f);
  const TFlatPoint p = ScreenToFlat(*Point);
  const TFlatRect v = GetViewRect();
  ZoomToRect({p.X - (p.X - v.Left) / f, p.Y + (v.Top - p.Y) / f, p.X + (v.Right - p.X) / f,
              p.Y - (p.Y - v.Bottom) / f},
             Mode);
}

void TCustomContainer::ZoomOutStep(std::optional<TPoint> Point, TZoomMode Mode, bool Fine) {
  const double f = Fine ? FineStepFactor : StepFactor;
  if (!Point) return ZoomToScale(Mode, FViewScale / f);
  const TFlatPoint p = ScreenToFlat(*Point);
  const TFlatRect v = GetViewRect();
  ZoomToRect({p.X - (p.X - v.Left) * f, p.Y + (v.Top - p.Y) * f, p.X + (v.Right - p.X) * f,
              p.Y - (p.Y - v.Bottom) * f},
             Mode);
}

void TCustomContainer::PanBy(TPoint* PixelOffset, TZoomMode Mode, double DX, double DY) {
  const TFlatRect v = GetViewRect();
  if (IsFlatRectEmpty(v)) return;
  if (PixelOffset)
    *PixelOffset = {static_cast<int32_t>(RoundHalfEven(DX * FViewScale)),
                    static_cast<int32_t>(RoundHalfEven(DY * FViewScale))};
  ZoomToRect({v.Left + DX, v.Top + DY, v.Right + DX, v.Bottom + DY}, Mode);
}

void TCustomContainer::SetView(const TFlatPoint& Origin, TZoomMode Mode, double Scale) {
  if (IsZero(Scale)) return;
  // A view that cannot be shown is no view (damaged extents can produce it).
  if (!std::isfinite(Origin.X) || !std::isfinite(Origin.Y) || !std::isfinite(Scale)) return;
  const double s = ValidateScale(Scale);
  if (SameValue(s, FViewScale) && SameValue(Origin.X, FViewOrigin.X) &&
      SameValue(Origin.Y, FViewOrigin.Y))
    return;
  const bool animate = Mode != TZoomMode::zmNone && !TRefresher::Instance().IsActive() &&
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
  SetOriginAndScale(Origin, s);
  if (zoomingIn)
    from = old.FlatRectToScreen(GetViewRect());  // the part of the old picture that fills the window
  else
    to = FlatRectToScreen(oldView);  // where the old picture ends up
  if (animate && isVisible()) AnimateZoom(from, to, Mode == TZoomMode::zmQuick, FColor, from, FPass.Content);
  ViewChanged();
  const int bw = LogicalWidth(FPass.Content), bh = LogicalHeight(FPass.Content);
  const bool horizontalPan = Origin.Y == old.Origin.Y;
  const int shift = horizontalPan ? to.Left - from.Left : to.Top - from.Top;
  if (FPass.Complete && s == old.Scale && (horizontalPan || Origin.X == old.Origin.X) &&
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

bool TCustomContainer::CanScaleBy(double Factor) {
  const double wanted = FViewScale * Factor;
  return std::fabs(ValidateScale(wanted) - wanted) <= FViewScale * 1e-10;
}

void TCustomContainer::ZoomInToFrame(const TFlatRect& Frame) { ZoomToRect(Frame, TZoomMode::zmAnimated); }

void TCustomContainer::ZoomOutToFrame(const TFlatRect& Frame) {
  const TFlatRect v = GetViewRect();
  const double b = Width(Frame) / Width(v);
  const double s = ValidateScale(FViewScale * b);
  if (std::fabs(s - FViewScale * b) < FViewScale * 1e-10) {
    // The visible picture shrinks into the frame.
    SetView({FViewOrigin.X - (Frame.Left - FViewOrigin.X) / b,
             FViewOrigin.Y - (Frame.Top - FViewOrigin.Y) / b},
            TZoomMode::zmAnimated, s);
  } else {
    ZoomToScale(TZoomMode::zmAnimated, s);
  }
}

void TCustomContainer::FinishDragPan(TPoint Offset, bool Tracking) {
  // The window's shifted copy shares the bitmap: let it go first, so that
  // the shift needs no second copy.
  EndPresentation();
  // The uncovered strips keep stale pixels until they are redrawn.
  const bool shifted = ShiftDeviceImage(FPass.Content, -Offset.X, -Offset.Y);
  PushView();
  FViewOrigin = {FViewOrigin.X + Offset.X / FViewScale, FViewOrigin.Y - Offset.Y / FViewScale};
  if (!Tracking) ViewChanged();
  if (shifted)
    InvalidateUncovered(Offset);
  else
    InvalidateAll(true, true);
}

bool TCustomContainer::WheelStep(TShiftState Shift, TPoint ScreenPos, bool Down) {
  bool handled = false;
  FModes.ForMouse([&](TContainerModeHandler& h) { h.MouseWheel(Shift, ScreenPos, Down, handled); });
  if (handled) return true;
  const QPoint client = viewport()->mapFromGlobal(QPoint(ScreenPos.X, ScreenPos.Y));
  const TPoint at{client.x(), client.y()};
  const TFlatRect v = GetViewRect();
  const double step = 120 * Height(v) / (300.0 * std::max(1, QApplication::wheelScrollLines()));
  const TShiftState keys = Shift & (ssShift | ssAlt | ssCtrl);
  if (keys == 0) {
    if (Down)
      ZoomOutStep(at, TZoomMode::zmQuick, true);
    else
      ZoomInStep(at, TZoomMode::zmQuick, true);
  } else if (keys == ssShift) {
    PanBy(nullptr, TZoomMode::zmQuick, 0, Down ? step : -step);
  } else if (keys == ssCtrl) {
    // Both directions step by the visible height, so they move alike.
    PanBy(nullptr, TZoomMode::zmQuick, Down ? -step : step, 0);
  }
  return true;
}

void TCustomContainer::wheelEvent(QWheelEvent* Event) {
  // Whole notches of 120 units; smaller turns add up.
  FWheelRemainder += Event->angleDelta().y();
  const TShiftState shift = ShiftStateFrom(Event->modifiers(), Event->buttons());
  const QPoint global = Event->globalPosition().toPoint();
  while (FWheelRemainder >= 120 || FWheelRemainder <= -120) {
    const bool down = FWheelRemainder < 0;
    FWheelRemainder += down ? 120 : -120;
    WheelStep(shift, {global.x(), global.y()}, down);
  }
  Event->accept();
}

void TCustomContainer::AnimateZoom(TRect From, TRect To, bool Quick, const QColor& BackColor,
                                   TRect Source, const QImage& SourceImage) {
  if (!TZoomAnimator::Animates(Quick)) return;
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
  FAnimator.Run(*FPass.Presented, From, To, Quick, BackColor, Source, SourceImage);
}

}  // namespace orvix
