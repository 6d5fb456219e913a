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
constexpr int kClickSlop = 7;

bool IsCtrlSnappedKind(TTrackKind k) {
  return k == TTrackKind::tkPoints || k == TTrackKind::tkLine || k == TTrackKind::tkPolyline ||
         k == TTrackKind::tkClosedPolyline || k == TTrackKind::tkPolygon;
}

// The corner a frame drawn from its first point to (X, Y) ends at, with the
// proportion Aspect (client width and height).
TPoint FrameCorner(const TTrackState& track, TPoint aspect, int x, int y) {
  const TPoint first = track.GetScreenPoint(0);
  const int64_t L = first.X, T = first.Y;
  int64_t R = x, B = y;
  const int64_t W = aspect.X, H = aspect.Y;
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
void SnapToAngles(const TTrackState& track, TFlatPoint& newPoint) {
  const int n = track.Count();
  const TFlatPoint last = track.GetPoint(n - 1);
  const double d = std::hypot(newPoint.X - last.X, newPoint.Y - last.Y);
  if (!(d > 0) || !std::isfinite(d)) return;
  double base = 0;
  if (n >= 2) {
    const TFlatPoint before = track.GetPoint(n - 2);
    base = std::atan2(last.Y - before.Y, last.X - before.X);
  }
  const double step = std::numbers::pi / 12;
  TFlatPoint best = newPoint;
  double bestDistance = MaxDistance;
  for (int k = 0; k < 24; ++k) {
    const double a = base + k * step;
    const TFlatPoint c{last.X + d * std::cos(a), last.Y + d * std::sin(a)};
    const double dist = std::hypot(c.X - newPoint.X, c.Y - newPoint.Y);
    if (dist < bestDistance) {
      bestDistance = dist;
      best = c;
    }
  }
  newPoint = best;
}

}  // namespace

// Snaps P with the object-snapping switch turned over while Invert holds
// (Shift held during tracking); the switch is back as it was afterwards.
TFlatPoint TTracker::SnapInverting(const TFlatPoint& p, bool invert) {
  const bool snapping = FContainer.ObjectSnapping();
  if (invert) FContainer.SetObjectSnapping(!snapping);
  const auto restore = qScopeGuard([&] {
    if (invert) FContainer.SetObjectSnapping(snapping);
  });
  return FContainer.SnapPoint(p);
}

void TTracker::MouseMove(int x, int y) {
  TTrackState& track = *FState;
  const TPoint at = track.Kind == TTrackKind::tkFrame && track.Count() == 1 ? FrameCorner(track, FrameAspect, x, y)
                                                                           : TPoint{x, y};
  TFlatPoint p = FContainer.TrackView().ScreenToFlat(at);
  if (MovePoint(track.Current, p)) track.Current = p;
}

void TTracker::LeftPress(int x, int y, bool doubleClick) {
  if (!FContainer.TrackControl().viewport()->rect().contains(x, y)) QApplication::beep();
  TTrackState& track = *FState;
  // The first click of a double click has already added its point.
  if (doubleClick && !IsDraggedKind(track.Kind)) return Stop();
  AddPressedPoint(x, y);
}

void TTracker::LeftRelease(int x, int y) {
  TTrackState& track = *FState;
  if (!IsDraggedKind(track.Kind) || track.Count() == 0) return;
  const TPoint first = track.GetScreenPoint(0);
  const double moved = std::hypot(double(x) - first.X, double(y) - first.Y);
  // A click without dragging leaves the band on the mouse until the next click.
  if (track.Kind != TTrackKind::tkFrame && track.Count() < 2 && moved <= kClickSlop) return;
  AddPressedPoint(x, y);
}

void TTracker::AddPressedPoint(int x, int y) {
  TTrackState& track = *FState;
  // A frame ends where it was drawn, with the window's proportions.
  const TPoint at = track.Kind == TTrackKind::tkFrame && track.Count() == 1 ? FrameCorner(track, FrameAspect, x, y)
                                                                           : TPoint{x, y};
  AddPointAt(FContainer.TrackView().ScreenToFlat(at));
}

void TTracker::AddPointAt(TFlatPoint p) {
  if (!FActive) return;
  TTrackState& track = *FState;
  MovePoint(track.Current, p);
  track.Current = p;
  bool more = true;
  FContainer.AddTrackPoint(p, more);
  if (!more) Stop();
}

bool TTracker::MovePoint(const TFlatPoint& previous, TFlatPoint& newPoint) {
  TTrackState& track = *FState;
  // An inverted fill over a half-drawn picture would stay visible after it.
  if (IsFilledKind(track.Kind) && !FContainer.ContentComplete()) return false;
  if (FContainer.ActiveMode()) FContainer.ActiveMode()->Tracking(previous, newPoint);
  const TShiftState shift = FContainer.LiveShiftState();
  if (SnapTracking) newPoint = SnapInverting(newPoint, (shift & ssShift) != 0);
  FContainer.DoTracking(previous, newPoint);
  if (track.Kind == TTrackKind::tkFixedRect && AlignFixedRect) {
    const double w = track.FixedSize.X, h = track.FixedSize.Y;
    const double x = std::nearbyint((newPoint.X - w / 2) / w) * w + w / 2;
    const double y = std::nearbyint((newPoint.Y - h / 2) / h) * h + h / 2;
    if (std::isfinite(x)) newPoint.X = x;
    if (std::isfinite(y)) newPoint.Y = y;
  }
  if (track.Count() >= 1 && IsCtrlSnappedKind(track.Kind) && (shift & ssCtrl)) SnapToAngles(track, newPoint);
  // The band is shown where it now is.
  track.Current = newPoint;
  FContainer.TrackControl().viewport()->repaint();
  return true;
}

void TTracker::AddPoint(TFlatPoint& p, bool& proceed) {
  proceed = true;
  if (SnapTracking) p = SnapInverting(p, (FContainer.LiveShiftState() & ssShift) != 0);
  if (FContainer.ActiveMode()) FContainer.ActiveMode()->Tracked(p, proceed);
  if (!proceed) return;
  FContainer.DoTracked(p, proceed);
  if (!proceed) return;
  TTrackState& track = *FState;
  MovePoint(track.Current, p);
  track.Current = p;
  track.AddPoint() = p;
  FContainer.TrackControl().viewport()->update();
  switch (track.Kind) {
    case TTrackKind::tkPoint: proceed = track.Count() < 1; break;
    case TTrackKind::tkFixedRect: proceed = false; break;
    default: proceed = IsMultipointKind(track.Kind) || track.Count() < 2; break;
  }
}

TFlatRect TTracker::Frame(int width, int height, int param) {
  FrameAspect = {width, height};
  const auto restoreSnapping =
      qScopeGuard([this, snapping = SnapTracking] { SnapTracking = snapping; });
  SnapTracking = false;
  Run(TTrackKind::tkFrame, param);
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
TShapeRecord* ShapeOfTrack(const TTrackState& track, TLocalHeap& heap, uint8_t shapeType) {
  const uint8_t base = ShapeBaseKind(shapeType);
  if (base != skPolyLine && base != skPolygon && base != skMultiPoint) throw EInvalidShapeType();
  TShapeRecord* shape = NewShape(&heap, track.Count(), 1, shapeType);
  auto* points = static_cast<TPointSetShape*>(shape);
  for (int i = 0; i < track.Count(); ++i) points->Points[i] = track.GetPoint(i);
  UpdateShapeBounds(shape);
  return shape;
}

}  // namespace

TShapeRecord* TTracker::Polyline(TLocalHeap& heap, uint8_t shapeType, int param) {
  Run(TTrackKind::tkPolyline, param);
  if (FState->Count() < 2) throw ESilentAbort();
  return ShapeOfTrack(*FState, heap, shapeType);
}

TShapeRecord* TTracker::Polygon(TLocalHeap& heap, uint8_t shapeType, int param) {
  Run(TTrackKind::tkPolygon, param);
  if (FState->Count() < 3) throw ESilentAbort();
  return ShapeOfTrack(*FState, heap, shapeType);
}

}  // namespace orvix
