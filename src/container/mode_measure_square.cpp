/*
 * Forwards the press and the moves of an area measurement to the shared tracking functions, both
 * with the polygon figure, and blanks the status message on destruction.
 */
#include "container/mode_measure_square.h"

#include "container/custom_container.h"
#include "container/measure_tracking.h"

namespace orvix {

TContainerModeMeasureSquare::~TContainerModeMeasureSquare() { Container.DoStatusMessage(QString()); }

void TContainerModeMeasureSquare::MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  TrackMeasuredFigure(Container, TMeasureFigure::Polygon);
  handled = true;
}

void TContainerModeMeasureSquare::MouseMove(TShiftState, int, int) {
  MeasureTrackedFigure(Container, TMeasureFigure::Polygon);
}

}  // namespace orvix
