#pragma once
// Where on the Earth the map's points lie: the map's coordinate system
// turned into longitude and latitude through its own PROJ pipeline (no
// projection database is needed), and lengths and areas measured on its
// ellipsoid. A map in degrees without a system is taken as longitude and
// latitude on WGS 84.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "document/map_crs_record.h"
#include "geometry/flat_types.h"

namespace orvix {

struct TGeoPoint {
  double Longitude = 0;  // degrees, east positive
  double Latitude = 0;   // degrees, north positive
};

// A figure measured along geodesics between its vertices; metres, square
// metres, and the azimuth as a true bearing: radians clockwise from north
// in [0, 2pi).
struct TEarthMeasure {
  double Length = 0;     // the open polyline
  double LastLength = 0; // its last segment
  double Square = 0;     // the ring's area (polygons)
  double Perimeter = 0;  // the ring with its closing edge (polygons)
  double Azimuth = 0;    // of the last segment, at its start
};

class TMapEarth {
public:
  // None when the map has no usable system and is not in degrees.
  static std::unique_ptr<TMapEarth> ForMap(const std::optional<TMapCrs>& crs, uint8_t coordinateUnits);
  ~TMapEarth();
  TMapEarth(const TMapEarth&) = delete;
  TMapEarth& operator=(const TMapEarth&) = delete;

  // The map's coordinates are not longitude and latitude themselves.
  bool Projected() const { return FProjection != nullptr; }
  // A degree map without a system of its own: WGS 84 is assumed.
  bool Assumed() const { return FAssumed; }

  std::optional<TGeoPoint> ToGeographic(const TFlatPoint& p) const;
  std::optional<TFlatPoint> FromGeographic(const TGeoPoint& g) const;

  // Points: the vertices in order (at least two); none where a vertex has
  // no place on the Earth.
  std::optional<TEarthMeasure> MeasurePolyline(std::span<const TFlatPoint> points) const;
  std::optional<TEarthMeasure> MeasurePolygon(std::span<const TFlatPoint> points) const;

  // Metres on the ellipsoid that one map unit spans at P, east to west: the
  // map unit times the projection's local scale factor.
  std::optional<double> GroundMetresPerUnit(const TFlatPoint& p) const;

private:
  struct TProj;
  TMapEarth(double semiMajorAxis, double flattening);
  std::optional<std::vector<TGeoPoint>> Geographic(std::span<const TFlatPoint> points) const;
  // The open polyline through the points, segment by segment.
  TEarthMeasure LineOf(const std::vector<TGeoPoint>& geo) const;

  struct TGeodesic;
  std::unique_ptr<TGeodesic> FGeodesic;
  std::unique_ptr<TProj> FProjection;  // null for longitude, latitude
  bool FAssumed = false;
};

}  // namespace orvix
