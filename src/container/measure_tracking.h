#pragma once
// What the two measuring modes share: the tracking a left press starts and
// the measuring of the figure on each mouse move.

namespace orvix {

class TCustomContainer;

enum class TMeasureFigure { Polyline, Polygon };

// Tracks the figure from the press being handled. The shape it returns is
// dropped with its heap and the window is repainted, also when the tracking
// raises (cancel, too few points), which then propagates.
void TrackMeasuredFigure(TCustomContainer& container, TMeasureFigure figure);

// Reports the figure so far plus the segment to the rubber band's point
// through DoMeasureDistance or DoMeasureSquare; nothing unless a tracking
// with at least one point runs.
void MeasureTrackedFigure(TCustomContainer& container, TMeasureFigure figure);

}  // namespace orvix
