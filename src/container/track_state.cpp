#include "container/track_state.h"

#include "container/view_source.h"
#include "container/texts.h"
#include "geometry/flat_rect.h"

namespace orvix {

bool IsDraggedKind(TTrackKind K) {
  switch (K) {
    case TTrackKind::tkGridRect:
    case TTrackKind::tkFilledRect:
    case TTrackKind::tkFrame:
    case TTrackKind::tkCircle:
    case TTrackKind::tkFilledCircle:
    case TTrackKind::tkEllipse:
    case TTrackKind::tkFilledEllipse:
    case TTrackKind::tkLine:
      return true;
    default:
      return false;
  }
}

bool IsMultipointKind(TTrackKind K) {
  return K == TTrackKind::tkPoints || K == TTrackKind::tkPolyline ||
         K == TTrackKind::tkClosedPolyline || K == TTrackKind::tkPolygon;
}

bool IsFilledKind(TTrackKind K) {
  return K == TTrackKind::tkFilledRect || K == TTrackKind::tkFilledCircle ||
         K == TTrackKind::tkFilledEllipse || K == TTrackKind::tkPolygon;
}

ETrackStateWithoutContainer::ETrackStateWithoutContainer()
    : EOrvixError(container_texts::TrackStateWithoutContainer) {}

TTrackState::TTrackState(const TViewSource* Container) : FContainer(Container) {
  if (!Container) throw ETrackStateWithoutContainer();
}

void TTrackState::Clear() {
  FPoints.clear();
  FHeap.Clear();
}

TFlatPoint& TTrackState::AddPoint() {
  auto* p = static_cast<TFlatPoint*>(FHeap.Alloc(sizeof(TFlatPoint)));
  FPoints.push_back(p);
  return *p;
}

void TTrackState::DeleteLastPoint() {
  if (!FPoints.empty()) FPoints.pop_back();
}

TPoint TTrackState::GetScreenPoint(int Index) const {
  return FContainer->FlatToScreen(GetPoint(Index));
}

TPoint TTrackState::CurrentScreenPoint() const {
  if (IsEmptyFlatPoint(Current)) return {2147483647, 2147483647};
  return FContainer->FlatToScreen(Current);
}

}  // namespace orvix
