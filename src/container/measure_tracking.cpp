/*
 * Runs the figure tracking behind the measuring modes and turns its current state into reported
 * numbers. One function starts a polyline or polygon tracking on the container; the other reads
 * the points tracked so far and the rubber band's point, has them measured and hands the values
 * back to the container.
 */
#include "container/measure_tracking.h"

#include <vector>

#include <QScopeGuard>

#include "container/custom_container.h"
#include "container/measure_values.h"
#include "document/local_heap.h"
#include "document/shape_record.h"

namespace orvix {

void TrackMeasuredFigure(TCustomContainer& Container, TMeasureFigure Figure) {
  // Declared before the heap, so it runs last: the heap is already gone when the repaint is
  // requested.
  const auto repaint = qScopeGuard([&Container] { Container.viewport()->update(); });
  TLocalHeap heap;
  if (Figure == TMeasureFigure::Polyline)
    Container.TrackPolyline(heap, skPolyLine);
  else
    Container.TrackPolygon(heap, skPolygon);
}

void MeasureTrackedFigure(TCustomContainer& Container, TMeasureFigure Figure) {
  // Measuring needs a last tracked point, so an empty track must stop here.
  if (!Container.IsTracking() || Container.TrackPointCount() < 1) return;
  std::vector<TFlatPoint> tracked;
  tracked.reserve(static_cast<size_t>(Container.TrackPointCount()));
  for (int i = 0; i < Container.TrackPointCount(); ++i) tracked.push_back(Container.GetTrackPoint(i));
  const TFlatPoint current = Container.TrackState().Current;
  if (Figure == TMeasureFigure::Polyline) {
    const TDistanceMeasure m = MeasureDistance(tracked, current);
    Container.DoMeasureDistance(m.Length, m.Last.LastLength, m.Last.DeltaX, m.Last.DeltaY,
                                m.Last.Azimuth, m.Last.Angle);
  } else {
    const TSquareMeasure m = MeasureSquare(tracked, current);
    Container.DoMeasureSquare(m.Square, m.Perimeter, m.Last.LastLength, m.Last.DeltaX,
                              m.Last.DeltaY, m.Last.Azimuth, m.Last.Angle);
  }
}

}  // namespace orvix
