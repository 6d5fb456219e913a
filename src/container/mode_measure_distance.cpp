/*
 * Connects mouse input to polyline measuring: a left press starts the tracking, and moves report
 * the figure so far.
 */
#include "container/mode_measure_distance.h"

#include "container/custom_container.h"
#include "container/measure_tracking.h"

namespace orvix {

TContainerModeMeasureDistance::~TContainerModeMeasureDistance() { Container.DoStatusMessage(QString()); }

void TContainerModeMeasureDistance::MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) {
  if (Button != TMouseButton::mbLeft) return;
  TrackMeasuredFigure(Container, TMeasureFigure::Polyline);
  // Reached only when the tracking returns normally; an exception leaves Handled as it was.
  Handled = true;
}

void TContainerModeMeasureDistance::MouseMove(TShiftState, int, int) {
  MeasureTrackedFigure(Container, TMeasureFigure::Polyline);
}

}  // namespace orvix
