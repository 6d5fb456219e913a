// The container's tracking and gesture operations: each hands over to the
// class that does the work.
#include "container/custom_container.h"
#include "container/drag_pan.h"
#include "container/frame_zoom.h"
#include "container/tracker.h"

namespace orvix {

void TCustomContainer::TrackShape(TTrackKind kind, int param) { FTracker->Run(kind, param); }
TFlatRect TCustomContainer::TrackFrame(int width, int height, int param) {
  return FTracker->Frame(width, height, param);
}
TShapeRecord* TCustomContainer::TrackPolyline(TLocalHeap& heap, uint8_t shapeType, int param) {
  return FTracker->Polyline(heap, shapeType, param);
}
TShapeRecord* TCustomContainer::TrackPolygon(TLocalHeap& heap, uint8_t shapeType, int param) {
  return FTracker->Polygon(heap, shapeType, param);
}
// The new point is passed on by reference, so the tracker can adjust it in place for the caller;
// the previous one is read-only.
bool TCustomContainer::MoveTrackPoint(const TFlatPoint& previous, TFlatPoint& newPoint) {
  return FTracker->MovePoint(previous, newPoint);
}
// Both arguments are references: the tracker can change the point and the caller's proceed flag.
// AddTrackPointAt takes a copy instead.
void TCustomContainer::AddTrackPoint(TFlatPoint& p, bool& proceed) { FTracker->AddPoint(p, proceed); }
void TCustomContainer::AddTrackPointAt(TFlatPoint p) { FTracker->AddPointAt(p); }
TTrackState& TCustomContainer::TrackState() { return FTracker->State(); }
const TTrackState& TCustomContainer::TrackState() const { return FTracker->State(); }
bool TCustomContainer::IsTracking() const { return FTracker->Active(); }
int TCustomContainer::TrackPointCount() const { return FTracker->State().Count(); }
// The index refers to the same state whose size TrackPointCount returns.
TFlatPoint TCustomContainer::GetTrackPoint(int index) const { return FTracker->State().GetPoint(index); }
QMenu* TCustomContainer::TrackMenu() { return FTracker->Menu(); }
// The paint code passes the overlay copy here, so tracking marks never enter the content bitmap
// and vanish with the next overlay.
void TCustomContainer::DrawTrackings(QImage& overlay) { FTracker->Draw(overlay, FViewScale); }

// The operation object is a temporary destroyed right after Run returns, so nothing may keep a
// reference to it. The same holds for the two methods below.
void TCustomContainer::ZoomInByFrame() { TFrameZoom(*this, TFrameZoomDirection::fzIn).Run(); }
void TCustomContainer::ZoomOutByFrame() { TFrameZoom(*this, TFrameZoomDirection::fzOut).Run(); }
void TCustomContainer::DragPan(bool force, TMouseButton button) { TDragPan(*this).Run(force, button); }

}  // namespace orvix
