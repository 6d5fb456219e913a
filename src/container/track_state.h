#pragma once
// The figure of one tracking: its kind, the points entered so far (kept in a
// block heap) and the rubber-band point that follows the mouse.

#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "document/local_heap.h"
#include "geometry/flat_types.h"

namespace orvix {

class TViewSource;

// Kinds of figure a tracking enters.
enum class TTrackKind : uint8_t {
  tkPoint = 1,
  tkPoints,
  tkGridRect,
  tkFilledRect,
  tkFrame,
  tkFixedRect,
  tkCircle,
  tkFilledCircle,
  tkEllipse,
  tkFilledEllipse,
  tkLine,
  tkPolyline,
  tkClosedPolyline,
  tkPolygon,
};

// Marker drawn at each point of a point-set tracking.
enum class TMultipointTracker : uint8_t {
  mtNone,
  mtCircle1,
  mtCircle2,
  mtCircle3,
  mtSquare1,
  mtSquare2,
  mtSquare3,
  mtTriangle1,
  mtTriangle2,
  mtTriangle3,
};

// Stored with the control; the stop rules do not depend on it.
enum class TTrackStopMode : uint8_t { tsNone, tsDblClick, tsRightClick };

// Kinds whose second point may come from releasing the left button.
bool IsDraggedKind(TTrackKind kind);
// Kinds that only an explicit finish ends (Enter, right button, menu).
bool IsMultipointKind(TTrackKind kind);
// Kinds drawn as an inverted filled figure.
bool IsFilledKind(TTrackKind kind);

// Creating a track state without its container.
class ETrackStateWithoutContainer : public EOrvixError {
public:
  ETrackStateWithoutContainer();
};

class TTrackState {
public:
  // Container must not be null (ETrackStateWithoutContainer).
  explicit TTrackState(const TViewSource* container);
  TTrackState(const TTrackState&) = delete;
  TTrackState& operator=(const TTrackState&) = delete;

  const TViewSource& Container() const { return *FContainer; }
  TTrackKind Kind = TTrackKind::tkPoint;
  // Width and height in flat units of the fixed rectangle.
  TFlatPoint FixedSize{0, 0};
  // Inner division lines of the grid rectangle.
  int32_t GridColumns = 0;
  int32_t GridRows = 0;
  // The rubber-band point; EmptyFlatPoint while undefined.
  TFlatPoint Current = EmptyFlatPoint;

  // Forgets every point and releases their storage.
  void Clear();
  // Appends a point (taken from the heap) and returns it for filling.
  TFlatPoint& AddPoint();
  // Drops the last point from the list; its storage stays until Clear.
  void DeleteLastPoint();
  int Count() const { return static_cast<int>(FPoints.size()); }
  TFlatPoint GetPoint(int index) const { return *FPoints.at(index); }
  // The point in client pixels of the container.
  TPoint GetScreenPoint(int index) const;
  // Current in client pixels; (2147483647, 2147483647) while empty.
  TPoint CurrentScreenPoint() const;

private:
  const TViewSource* FContainer;
  std::vector<TFlatPoint*> FPoints;
  TLocalHeap FHeap;
};

}  // namespace orvix
