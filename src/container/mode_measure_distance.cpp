/*
 * Measures a polyline: a left press starts the tracking, mouse moves report the figure so far, and
 * destruction sends an empty status message.
 */
#include "container/mode_measure_distance.h"

#include "container/custom_container.h"
#include "container/measure_tracking.h"

namespace orvix {

TContainerModeMeasureDistance::~TContainerModeMeasureDistance() { Container.DoStatusMessage(QString()); }

void TContainerModeMeasureDistance::MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  TrackMeasuredFigure(Container, TMeasureFigure::Polyline);
  // Not reached when the tracking throws.
  handled = true;
}

void TContainerModeMeasureDistance::MouseMove(TShiftState, int, int) {
  MeasureTrackedFigure(Container, TMeasureFigure::Polyline);
}

}  // namespace orvix
