/*
 * Groups the figure kinds for the tracker's input rules and keeps the entered points in flat
 * coordinates, converting them to pixels through the container at each call.
 */
#include "container/track_state.h"

#include "container/view_source.h"
#include "container/texts.h"
#include "geometry/flat_rect.h"

namespace orvix {

bool IsDraggedKind(TTrackKind k) {
  switch (k) {
    case TTrackKind::tkGridRect:
    case TTrackKind::tkFilledRect:
    case TTrackKind::tkFrame:
    case TTrackKind::tkCircle:
    case TTrackKind::tkFilledCircle:
    case TTrackKind::tkEllipse:
    case TTrackKind::tkFilledEllipse:
    case TTrackKind::tkLine:
      return true;
    // tkFixedRect lands here: its first accepted point completes it, so a button release adds
    // nothing.
    default:
      return false;
  }
}

bool IsMultipointKind(TTrackKind k) {
  return k == TTrackKind::tkPoints || k == TTrackKind::tkPolyline ||
         k == TTrackKind::tkClosedPolyline || k == TTrackKind::tkPolygon;
}

bool IsFilledKind(TTrackKind k) {
  return k == TTrackKind::tkFilledRect || k == TTrackKind::tkFilledCircle ||
         k == TTrackKind::tkFilledEllipse || k == TTrackKind::tkPolygon;
}

ETrackStateWithoutContainer::ETrackStateWithoutContainer()
    : EOrvixError(container_texts::kTrackStateWithoutContainer) {}

// The container is borrowed, so it must outlive this state.
TTrackState::TTrackState(const TViewSource* container) : FContainer(container) {
  if (!container) throw ETrackStateWithoutContainer();
}

void TTrackState::Clear() {
  // The pointers go before the storage they refer to; Kind and Current stay as they are.
  FPoints.clear();
  FHeap.Clear();
}

TFlatPoint& TTrackState::AddPoint() {
  auto* p = static_cast<TFlatPoint*>(FHeap.Alloc(sizeof(TFlatPoint)));
  // Growing the vector moves only pointers, so the returned reference holds until Clear.
  FPoints.push_back(p);
  return *p;
}

void TTrackState::DeleteLastPoint() {
  if (!FPoints.empty()) FPoints.pop_back();
}

TPoint TTrackState::GetScreenPoint(int index) const {
  // An index outside 0..Count()-1, even -1, throws std::out_of_range from GetPoint.
  return FContainer->FlatToScreen(GetPoint(index));
}

TPoint TTrackState::CurrentScreenPoint() const {
  if (IsEmptyFlatPoint(Current)) return {2147483647, 2147483647};
  return FContainer->FlatToScreen(Current);
}

}  // namespace orvix
