// The container's tracking and gesture operations: each hands over to the
// class that does the work.
#include "container/custom_container.h"
#include "container/drag_pan.h"
#include "container/frame_zoom.h"
#include "container/tracker.h"

namespace orvix {

void TCustomContainer::TrackShape(TTrackKind Kind, int Param) { FTracker->Run(Kind, Param); }
TFlatRect TCustomContainer::TrackFrame(int Width, int Height, int Param) {
  return FTracker->Frame(Width, Height, Param);
}
TShapeRecord* TCustomContainer::TrackPolyline(TLocalHeap& Heap, uint8_t ShapeType, int Param) {
  return FTracker->Polyline(Heap, ShapeType, Param);
}
TShapeRecord* TCustomContainer::TrackPolygon(TLocalHeap& Heap, uint8_t ShapeType, int Param) {
  return FTracker->Polygon(Heap, ShapeType, Param);
}
bool TCustomContainer::MoveTrackPoint(const TFlatPoint& Previous, TFlatPoint& New) {
  return FTracker->MovePoint(Previous, New);
}
void TCustomContainer::AddTrackPoint(TFlatPoint& P, bool& Continue) { FTracker->AddPoint(P, Continue); }
void TCustomContainer::AddTrackPointAt(TFlatPoint P) { FTracker->AddPointAt(P); }
TTrackState& TCustomContainer::TrackState() { return FTracker->State(); }
const TTrackState& TCustomContainer::TrackState() const { return FTracker->State(); }
bool TCustomContainer::IsTracking() const { return FTracker->Active(); }
int TCustomContainer::TrackPointCount() const { return FTracker->State().Count(); }
TFlatPoint TCustomContainer::GetTrackPoint(int Index) const { return FTracker->State().GetPoint(Index); }
QMenu* TCustomContainer::TrackMenu() { return FTracker->Menu(); }
void TCustomContainer::DrawTrackings(QImage& Overlay) { FTracker->Draw(Overlay, FViewScale); }

void TCustomContainer::ZoomInByFrame() { TFrameZoom(*this, TFrameZoomDirection::fzIn).Run(); }
void TCustomContainer::ZoomOutByFrame() { TFrameZoom(*this, TFrameZoomDirection::fzOut).Run(); }
void TCustomContainer::DragPan(bool Force, TMouseButton Button) { TDragPan(*this).Run(Force, Button); }

}  // namespace orvix
