// Tracking: the points of a figure. Where the mouse puts the rubber band
// and the next point (snapping, the frame's proportion, Ctrl's 15-degree
// steps), and the shapes the wrappers return.
#include "container/tracker.h"
#include "container/viewport.h"

#include <cmath>
#include <numbers>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScopeGuard>

#include "container/mode_handler.h"
#include "container/view_source.h"
#include "container/silent_abort.h"
#include "document/shape_measures.h"
#include "document/shape_record.h"
#include "geometry/flat_rect.h"

namespace orvix {
namespace {

// Farthest a release may land from the first point and still count as a
// click rather than the end of a drag.
constexpr int ClickSlop = 7;

bool IsCtrlSnappedKind(TTrackKind K) {
  return K == TTrackKind::tkPoints || K == TTrackKind::tkLine || K == TTrackKind::tkPolyline ||
         K == TTrackKind::tkClosedPolyline || K == TTrackKind::tkPolygon;
}

// The corner a frame drawn from its first point to (X, Y) ends at, with the
// proportion Aspect (client width and height).
TPoint FrameCorner(const TTrackState& Track, TPoint Aspect, int X, int Y) {
  const TPoint first = Track.GetScreenPoint(0);
  const int64_t L = first.X, T = first.Y;
  int64_t R = X, B = Y;
  const int64_t W = Aspect.X, H = Aspect.Y;
  if (std::llabs(B - T) > 1 && std::llabs(R - L) > 1 && W > 4 && H > 4) {
    const double w = double(W - 4), h = double(H - 4);
    const bool sameSigns = (R - L > 0) == (B - T > 0);
    if (std::fabs(h * double(R - L)) < std::fabs(w * double(B - T))) {
      // Too narrow: widen, towards the side the drag went.
      R = L + RoundHalfEven(w * double(B - T) / h);
      if (!sameSigns) R = 2 * L - R;
    } else {
      B = T + RoundHalfEven(h * double(R - L) / w);
      if (!sameSigns) B = 2 * T - B;
    }
    return {static_cast<int32_t>(R), static_cast<int32_t>(B)};
  }
  return {first.X, first.Y + 1};
}

// Ctrl's 15-degree steps: New turned about the last point onto the nearest
// step from the +X axis (one point) or from the last segment's direction.
void SnapToAngles(const TTrackState& track, TFlatPoint& New) {
  const int n = track.Count();
  const TFlatPoint last = track.GetPoint(n - 1);
  const double d = std::hypot(New.X - last.X, New.Y - last.Y);
  if (!(d > 0) || !std::isfinite(d)) return;
  double base = 0;
  if (n >= 2) {
    const TFlatPoint before = track.GetPoint(n - 2);
    base = std::atan2(last.Y - before.Y, last.X - before.X);
  }
  const double step = std::numbers::pi / 12;
  TFlatPoint best = New;
  double bestDistance = MaxDistance;
  for (int k = 0; k < 24; ++k) {
    const double a = base + k * step;
    const TFlatPoint c{last.X + d * std::cos(a), last.Y + d * std::sin(a)};
    const double dist = std::hypot(c.X - New.X, c.Y - New.Y);
    if (dist < bestDistance) {
      bestDistance = dist;
      best = c;
    }
  }
  New = best;
}

}  // namespace

// Snaps P with the object-snapping switch turned over while Invert holds
// (Shift held during tracking); the switch is back as it was afterwards.
TFlatPoint TTracker::SnapInverting(const TFlatPoint& P, bool Invert) {
  const bool snapping = FContainer.ObjectSnapping();
  if (Invert) FContainer.SetObjectSnapping(!snapping);
  const auto restore = qScopeGuard([&] {
    if (Invert) FContainer.SetObjectSnapping(snapping);
  });
  return FContainer.SnapPoint(P);
}

void TTracker::MouseMove(int X, int Y) {
  TTrackState& track = *FState;
  const TPoint at = track.Kind == TTrackKind::tkFrame && track.Count() == 1 ? FrameCorner(track, FrameAspect, X, Y)
                                                                           : TPoint{X, Y};
  TFlatPoint p = FContainer.TrackView().ScreenToFlat(at);
  if (MovePoint(track.Current, p)) track.Current = p;
}

void TTracker::LeftPress(int X, int Y, bool Double) {
  if (!FContainer.TrackControl().viewport()->rect().contains(X, Y)) QApplication::beep();
  TTrackState& track = *FState;
  // The first click of a double click has already added its point.
  if (Double && !IsDraggedKind(track.Kind)) return Stop();
  AddPressedPoint(X, Y);
}

void TTracker::LeftRelease(int X, int Y) {
  TTrackState& track = *FState;
  if (!IsDraggedKind(track.Kind) || track.Count() == 0) return;
  const TPoint first = track.GetScreenPoint(0);
  const double moved = std::hypot(double(X) - first.X, double(Y) - first.Y);
  // A click without dragging leaves the band on the mouse until the next click.
  if (track.Kind != TTrackKind::tkFrame && track.Count() < 2 && moved <= ClickSlop) return;
  AddPressedPoint(X, Y);
}

void TTracker::AddPressedPoint(int X, int Y) {
  TTrackState& track = *FState;
  // A frame ends where it was drawn, with the window's proportions.
  const TPoint at = track.Kind == TTrackKind::tkFrame && track.Count() == 1 ? FrameCorner(track, FrameAspect, X, Y)
                                                                           : TPoint{X, Y};
  AddPointAt(FContainer.TrackView().ScreenToFlat(at));
}

void TTracker::AddPointAt(TFlatPoint P) {
  if (!FActive) return;
  TTrackState& track = *FState;
  MovePoint(track.Current, P);
  track.Current = P;
  bool more = true;
  FContainer.AddTrackPoint(P, more);
  if (!more) Stop();
}

bool TTracker::MovePoint(const TFlatPoint& Previous, TFlatPoint& New) {
  TTrackState& track = *FState;
  // An inverted fill over a half-drawn picture would stay visible after it.
  if (IsFilledKind(track.Kind) && !FContainer.ContentComplete()) return false;
  if (FContainer.ActiveMode()) FContainer.ActiveMode()->Tracking(Previous, New);
  const TShiftState shift = FContainer.LiveShiftState();
  if (SnapTracking) New = SnapInverting(New, (shift & ssShift) != 0);
  FContainer.DoTracking(Previous, New);
  if (track.Kind == TTrackKind::tkFixedRect && AlignFixedRect) {
    const double w = track.FixedSize.X, h = track.FixedSize.Y;
    const double x = std::nearbyint((New.X - w / 2) / w) * w + w / 2;
    const double y = std::nearbyint((New.Y - h / 2) / h) * h + h / 2;
    if (std::isfinite(x)) New.X = x;
    if (std::isfinite(y)) New.Y = y;
  }
  if (track.Count() >= 1 && IsCtrlSnappedKind(track.Kind) && (shift & ssCtrl)) SnapToAngles(track, New);
  // The band is shown where it now is.
  track.Current = New;
  FContainer.TrackControl().viewport()->repaint();
  return true;
}

void TTracker::AddPoint(TFlatPoint& P, bool& Continue) {
  Continue = true;
  if (SnapTracking) P = SnapInverting(P, (FContainer.LiveShiftState() & ssShift) != 0);
  if (FContainer.ActiveMode()) FContainer.ActiveMode()->Tracked(P, Continue);
  if (!Continue) return;
  FContainer.DoTracked(P, Continue);
  if (!Continue) return;
  TTrackState& track = *FState;
  MovePoint(track.Current, P);
  track.Current = P;
  track.AddPoint() = P;
  FContainer.TrackControl().viewport()->update();
  switch (track.Kind) {
    case TTrackKind::tkPoint: Continue = track.Count() < 1; break;
    case TTrackKind::tkFixedRect: Continue = false; break;
    default: Continue = IsMultipointKind(track.Kind) || track.Count() < 2; break;
  }
}

TFlatRect TTracker::Frame(int Width, int Height, int Param) {
  FrameAspect = {Width, Height};
  const auto restoreSnapping =
      qScopeGuard([this, snapping = SnapTracking] { SnapTracking = snapping; });
  SnapTracking = false;
  Run(TTrackKind::tkFrame, Param);
  if (FState->Count() != 2) throw ESilentAbort();
  const TPoint a = FState->GetScreenPoint(0), b = FState->GetScreenPoint(1);
  if (std::abs(int64_t(a.X) - b.X) <= 2 || std::abs(int64_t(a.Y) - b.Y) <= 2) throw EPointTracked();
  const TFlatPoint p = FState->GetPoint(0), q = FState->GetPoint(1);
  TFlatRect r{p.X, p.Y, q.X, q.Y};
  NormalizeFlatRect(r);
  return r;
}

namespace {

// A one-part shape of ShapeType with exactly the tracked points.
TShapeRecord* ShapeOfTrack(const TTrackState& Track, TLocalHeap& Heap, uint8_t ShapeType) {
  const uint8_t base = ShapeBaseKind(ShapeType);
  if (base != skPolyLine && base != skPolygon && base != skMultiPoint) throw EInvalidShapeType();
  TShapeRecord* shape = NewShape(&Heap, Track.Count(), 1, ShapeType);
  auto* points = static_cast<TPointSetShape*>(shape);
  for (int i = 0; i < Track.Count(); ++i) points->Points[i] = Track.GetPoint(i);
  UpdateShapeBounds(shape);
  return shape;
}

}  // namespace

TShapeRecord* TTracker::Polyline(TLocalHeap& Heap, uint8_t ShapeType, int Param) {
  Run(TTrackKind::tkPolyline, Param);
  if (FState->Count() < 2) throw ESilentAbort();
  return ShapeOfTrack(*FState, Heap, ShapeType);
}

TShapeRecord* TTracker::Polygon(TLocalHeap& Heap, uint8_t ShapeType, int Param) {
  Run(TTrackKind::tkPolygon, Param);
  if (FState->Count() < 3) throw ESilentAbort();
  return ShapeOfTrack(*FState, Heap, ShapeType);
}

}  // namespace orvix
