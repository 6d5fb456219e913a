// The map viewer's measures on the Earth, beside the container's in the plane.
#include <vector>

#include "container/track_state.h"
#include "viewer/map_viewer.h"

namespace orvix {

void TMapViewer::SetEarth(std::unique_ptr<TMapEarth> Earth) {
  FEarth = std::move(Earth);
  FEarthMeasure.reset();
}

std::optional<double> TMapViewer::GroundAtViewCenter() const {
  return FEarth ? FEarth->GroundMetresPerUnit(GetViewCenter()) : std::nullopt;
}

// The tracked points and the rubber band's, as the container measured them.
std::optional<TEarthMeasure> TMapViewer::MeasureTrackOnEarth(bool Polygon) const {
  if (!FEarth || MeasureOnPlane || !IsTracking() || TrackPointCount() < 1) return std::nullopt;
  std::vector<TFlatPoint> figure;
  figure.reserve(size_t(TrackPointCount()) + 1);
  for (int i = 0; i < TrackPointCount(); ++i) figure.push_back(GetTrackPoint(i));
  figure.push_back(TrackState().Current);
  return Polygon ? FEarth->MeasurePolygon(figure) : FEarth->MeasurePolyline(figure);
}

void TMapViewer::DoMeasureDistance(double Length, double LastLength, double DeltaX, double DeltaY, double Azimuth,
                                   double Angle) {
  FEarthMeasure = MeasureTrackOnEarth(false);
  TLayeredContainer::DoMeasureDistance(Length, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

void TMapViewer::DoMeasureSquare(double Square, double Perimeter, double LastLength, double DeltaX, double DeltaY,
                                 double Azimuth, double Angle) {
  FEarthMeasure = MeasureTrackOnEarth(true);
  TLayeredContainer::DoMeasureSquare(Square, Perimeter, LastLength, DeltaX, DeltaY, Azimuth, Angle);
}

}  // namespace orvix
