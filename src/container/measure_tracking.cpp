/*
 * Runs the measuring of a polyline or polygon on top of the container's own point tracking. One
 * function starts the tracking and discards the shape it yields. The other, useful only while that
 * tracking runs, copies its points, computes the measures and hands them to the container's Do
 * methods.
 */
#include "container/measure_tracking.h"

#include <vector>

#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/measure_values.h"
#include "document/local_heap.h"
#include "document/shape_record.h"

namespace orvix {

void TrackMeasuredFigure(TCustomContainer& container, TMeasureFigure figure) {
  // Declared before the heap, so it is destroyed after it: the update is requested once the
  // shape's memory is gone.
  const auto repaint = qScopeGuard([&container] { container.viewport()->update(); });
  TLocalHeap heap;
  if (figure == TMeasureFigure::Polyline)
    container.TrackPolyline(heap, skPolyLine);
  else
    container.TrackPolygon(heap, skPolygon);
}

void MeasureTrackedFigure(TCustomContainer& container, TMeasureFigure figure) {
  if (!container.IsTracking() || container.TrackPointCount() < 1) return;
  std::vector<TFlatPoint> tracked;
  tracked.reserve(static_cast<size_t>(container.TrackPointCount()));
  for (int i = 0; i < container.TrackPointCount(); ++i) tracked.push_back(container.GetTrackPoint(i));
  const TFlatPoint current = container.TrackState().Current;
  if (figure == TMeasureFigure::Polyline) {
    const TDistanceMeasure m = MeasureDistance(tracked, current);
    container.DoMeasureDistance(m.Length, m.Last.LastLength, m.Last.DeltaX, m.Last.DeltaY,
                                m.Last.Azimuth, m.Last.Angle);
  } else {
    const TSquareMeasure m = MeasureSquare(tracked, current);
    container.DoMeasureSquare(m.Square, m.Perimeter, m.Last.LastLength, m.Last.DeltaX,
                              m.Last.DeltaY, m.Last.Azimuth, m.Last.Angle);
  }
}

}  // namespace orvix
