// The map viewer's measures on the Earth, beside the container's in the plane.
#include <vector>

#include "container/track_state.h"
#include "viewer/map_viewer.h"

namespace orvix {

void TMapViewer::SetEarth(std::unique_ptr<TMapEarth> earth) {
  FEarth = std::move(earth);
  // The last figure was taken on the former Earth, so it goes with it; a null earth is allowed and
  // puts all measures back in the plane.
  FEarthMeasure.reset();
}

std::optional<double> TMapViewer::GroundAtViewCenter() const {
  return FEarth ? FEarth->GroundMetresPerUnit(GetViewCenter()) : std::nullopt;
}

// The tracked points and the rubber band's, as the container measured them.
std::optional<TEarthMeasure> TMapViewer::MeasureTrackOnEarth(bool polygon) const {
  // One fixed point is enough, because the rubber band's end added below makes the second: three
  // fixed points give a figure of four.
  if (!FEarth || MeasureOnPlane || !IsTracking() || TrackPointCount() < 1) return std::nullopt;
  std::vector<TFlatPoint> figure;
  figure.reserve(size_t(TrackPointCount()) + 1);
  for (int i = 0; i < TrackPointCount(); ++i) figure.push_back(GetTrackPoint(i));
  figure.push_back(TrackState().Current);
  return polygon ? FEarth->MeasurePolygon(figure) : FEarth->MeasurePolyline(figure);
}

void TMapViewer::DoMeasureDistance(double length, double lastLength, double deltaX, double deltaY, double azimuth,
                                   double angle) {
  // Taken before the inherited call because that one fires the event, and a handler reading
  // EarthMeasure() would otherwise get the previous figure. An empty result also clears a value
  // left from an earlier measure.
  FEarthMeasure = MeasureTrackOnEarth(false);
  TLayeredContainer::DoMeasureDistance(length, lastLength, deltaX, deltaY, azimuth, angle);
}

void TMapViewer::DoMeasureSquare(double square, double perimeter, double lastLength, double deltaX, double deltaY,
                                 double azimuth, double angle) {
  FEarthMeasure = MeasureTrackOnEarth(true);
  TLayeredContainer::DoMeasureSquare(square, perimeter, lastLength, deltaX, deltaY, azimuth, angle);
}

}  // namespace orvix
