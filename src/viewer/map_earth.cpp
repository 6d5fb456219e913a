/*
 * Converts map points to longitude and latitude and back, and measures lengths, areas and the
 * local scale along geodesics. ForMap picks the ellipsoid and, for a projected map, adds a PROJ
 * pipeline that runs forward from map to Earth and inverse from Earth to map. The measuring
 * methods convert every vertex first and give nothing if one fails; LineOf then adds up the
 * segments. Failures come back as empty results, so callers must test them.
 */
#include "viewer/map_earth.h"

#include <geodesic.h>
#include <proj.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/units.h"

namespace orvix {
namespace {

constexpr double kWgs84SemiMajorAxis = 6378137.0;
constexpr double kWgs84InverseFlattening = 298.257223563;

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A true bearing in degrees (-180..180] as radians in [0, 2pi).
double Bearing(double degrees) {
  // West of north is negative: -90 becomes -pi/2, and a full turn added makes it 3pi/2.
  const double r = Radians(degrees);
  return r < 0 ? r + 2 * std::numbers::pi : r;
}

// PROJ marks a point it cannot transform with HUGE_VAL in its coordinates.
bool Usable(const PJ_COORD& c) { return std::isfinite(c.xy.x) && std::isfinite(c.xy.y) && c.xy.x != HUGE_VAL; }

}  // namespace

struct TMapEarth::TGeodesic {
  geod_geodesic G;
};

// The pipeline in a context of its own that neither logs nor reaches for
// the network or files.
struct TMapEarth::TProj {
  PJ_CONTEXT* Context = nullptr;
  PJ* Pipeline = nullptr;
  // The pipeline goes before the context it was created in. Either may be null when ForMap gives
  // up half way.
  ~TProj() {
    if (Pipeline) proj_destroy(Pipeline);
    if (Context) proj_context_destroy(Context);
  }
};

TMapEarth::TMapEarth(double semiMajorAxis, double flattening) : FGeodesic(std::make_unique<TGeodesic>()) {
  geod_init(&FGeodesic->G, semiMajorAxis, flattening);
}

// Defined here, where TGeodesic and TProj are complete, as unique_ptr needs to delete them.
TMapEarth::~TMapEarth() = default;

std::unique_ptr<TMapEarth> TMapEarth::ForMap(const std::optional<TMapCrs>& crs, uint8_t coordinateUnits) {
  if (!crs) {
    // The top bit of the units byte does not count in this comparison.
    if ((coordinateUnits & 0x7F) != muDegree) return nullptr;
    std::unique_ptr<TMapEarth> earth(new TMapEarth(kWgs84SemiMajorAxis, 1 / kWgs84InverseFlattening));
    earth->FAssumed = true;
    return earth;
  }
  // An inverse flattening of zero or less gives a sphere; 298.257 gives about 0.00335.
  const double f = crs->InverseFlattening > 0 ? 1 / crs->InverseFlattening : 0;
  std::unique_ptr<TMapEarth> earth(new TMapEarth(crs->SemiMajorAxis, f));
  // A geographic system's pipeline changes nothing.
  if (crs->Pipeline == "+proj=noop") return earth;
  auto proj = std::make_unique<TProj>();
  proj->Context = proj_context_create();
  if (!proj->Context) return nullptr;
  proj_log_level(proj->Context, PJ_LOG_NONE);
  proj_log_func(proj->Context, nullptr, [](void*, int, const char*) {});
  proj_context_set_enable_network(proj->Context, 0);
  proj->Pipeline = proj_create(proj->Context, crs->Pipeline.c_str());
  if (!proj->Pipeline) return nullptr;
  // The projection is attached only once its pipeline exists, so a non-null FProjection can be
  // used without another check.
  earth->FProjection = std::move(proj);
  return earth;
}

std::optional<TGeoPoint> TMapEarth::ToGeographic(const TFlatPoint& p) const {
  if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return std::nullopt;
  TGeoPoint g{p.X, p.Y};
  if (FProjection) {
    // The error state stays with the pipeline; without the reset an earlier failure would refuse
    // this point too.
    proj_errno_reset(FProjection->Pipeline);
    const PJ_COORD c = proj_trans(FProjection->Pipeline, PJ_FWD, proj_coord(p.X, p.Y, 0, 0));
    if (!Usable(c) || proj_errno(FProjection->Pipeline) != 0) return std::nullopt;
    g = {c.xy.x, c.xy.y};
    // Far off its domain a projection's inverse still gives numbers, but
    // they do not lead back to the point.
    const std::optional<TFlatPoint> back = FromGeographic(g);
    // The tolerance grows with the coordinates: at X 500000 and Y 6000000 it is about 6.5 map
    // units.
    const double tolerance = 1e-6 * (1 + std::abs(p.X) + std::abs(p.Y));
    if (!back || std::abs(back->X - p.X) > tolerance || std::abs(back->Y - p.Y) > tolerance) return std::nullopt;
  }
  // Written as negated comparisons so that NaN is refused too. Longitudes past 180, such as 190,
  // pass for maps that cross the antimeridian.
  if (!(std::abs(g.Latitude) <= 90) || !(std::abs(g.Longitude) <= 540)) return std::nullopt;
  return g;
}

std::optional<TFlatPoint> TMapEarth::FromGeographic(const TGeoPoint& g) const {
  if (!(std::abs(g.Latitude) <= 90) || !(std::abs(g.Longitude) <= 540)) return std::nullopt;
  if (!FProjection) return TFlatPoint{g.Longitude, g.Latitude};
  proj_errno_reset(FProjection->Pipeline);
  const PJ_COORD c = proj_trans(FProjection->Pipeline, PJ_INV, proj_coord(g.Longitude, g.Latitude, 0, 0));
  if (!Usable(c) || proj_errno(FProjection->Pipeline) != 0) return std::nullopt;
  return TFlatPoint{c.xy.x, c.xy.y};
}

std::optional<std::vector<TGeoPoint>> TMapEarth::Geographic(std::span<const TFlatPoint> points) const {
  std::vector<TGeoPoint> out;
  out.reserve(points.size());
  for (const TFlatPoint& p : points) {
    const std::optional<TGeoPoint> g = ToGeographic(p);
    if (!g) return std::nullopt;
    out.push_back(*g);
  }
  return out;
}

TEarthMeasure TMapEarth::LineOf(const std::vector<TGeoPoint>& geo) const {
  TEarthMeasure m;
  for (size_t i = 1; i < geo.size(); ++i) {
    const TGeoPoint &a = geo[i - 1], &b = geo[i];
    double s = 0, azimuth1 = 0, azimuth2 = 0;
    // The geodesic routines take latitude first, the reverse of the order in TGeoPoint.
    geod_inverse(&FGeodesic->G, a.Latitude, a.Longitude, b.Latitude, b.Longitude, &s, &azimuth1, &azimuth2);
    m.Length += s;
    m.LastLength = s;
    // Each segment overwrites the last length and azimuth, so the final one remains. A repeated
    // point has no direction and gets 0.
    m.Azimuth = s > 0 ? Bearing(azimuth1) : 0;
  }
  return m;
}

std::optional<TEarthMeasure> TMapEarth::MeasurePolyline(std::span<const TFlatPoint> points) const {
  if (points.size() < 2) return std::nullopt;
  const auto geo = Geographic(points);
  if (!geo) return std::nullopt;
  return LineOf(*geo);
}

std::optional<TEarthMeasure> TMapEarth::MeasurePolygon(std::span<const TFlatPoint> points) const {
  if (points.size() < 2) return std::nullopt;
  const auto geo = Geographic(points);
  if (!geo) return std::nullopt;
  // Length leaves out the closing edge, which only the perimeter below includes. Two points give
  // an area of 0 and a perimeter of twice the length.
  TEarthMeasure m = LineOf(*geo);
  geod_polygon polygon;
  geod_polygon_init(&polygon, 0);
  for (const TGeoPoint& g : *geo) geod_polygon_addpoint(&FGeodesic->G, &polygon, g.Latitude, g.Longitude);
  double area = 0, perimeter = 0;
  // Signed, so that a ring drawn clockwise is not taken for the rest of the Earth.
  geod_polygon_compute(&FGeodesic->G, &polygon, 0, 1, &area, &perimeter);
  // The sign only tells which way the ring runs.
  m.Square = std::abs(area);
  m.Perimeter = perimeter;
  return m;
}

std::optional<double> TMapEarth::GroundMetresPerUnit(const TFlatPoint& p) const {
  // The geodesic across a short step east of P, as the map draws it: the
  // unit's length on the ground times the local scale factor.
  const double step = 1e-6 * (1 + std::abs(p.X) + std::abs(p.Y));
  // The step is centred on P and grows with the coordinates, so that its two ends stay distinct
  // after rounding even far from the origin.
  const TFlatPoint ends[] = {{p.X - step / 2, p.Y}, {p.X + step / 2, p.Y}};
  const std::optional<TEarthMeasure> m = MeasurePolyline(ends);
  if (!m || !(m->Length > 0)) return std::nullopt;
  return m->Length / step;
}

}  // namespace orvix
