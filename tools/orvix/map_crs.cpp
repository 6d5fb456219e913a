#include "tools/orvix/map_crs.h"

#include <proj.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "geometry/units.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6 * b; }

struct TProjFree {
  void operator()(PJ* p) const { proj_destroy(p); }
  void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
using TPj = std::unique_ptr<PJ, TProjFree>;

int EpsgCode(const OGRSpatialReference& crs) {
  OGRSpatialReference copy(crs);
  const char* authority = copy.GetAuthorityName(nullptr);
  if (!authority || std::string_view(authority) != "EPSG") copy.AutoIdentifyEPSG();
  authority = copy.GetAuthorityName(nullptr);
  const char* code = copy.GetAuthorityCode(nullptr);
  return authority && code && std::string_view(authority) == "EPSG" ? std::atoi(code) : 0;
}

// The operation from the map's X, Y (east, north as the map stores them) to
// longitude, latitude in degrees on the system's own ellipsoid: no datum
// shift, so no grid or database is needed to run it.
bool FillFromProj(const std::string& wkt, TMapCrs& out, std::string& problem) {
  const std::unique_ptr<PJ_CONTEXT, TProjFree> ctx(proj_context_create());
  const TPj crs(proj_create(ctx.get(), wkt.c_str()));
  const TPj geographic(crs ? proj_crs_get_geodetic_crs(ctx.get(), crs.get()) : nullptr);
  const TPj op(geographic ? proj_create_crs_to_crs_from_pj(ctx.get(), crs.get(), geographic.get(), nullptr, nullptr)
                          : nullptr);
  const TPj normal(op ? proj_normalize_for_visualization(ctx.get(), op.get()) : nullptr);
  const char* pipeline = normal ? proj_as_proj_string(ctx.get(), normal.get(), PJ_PROJ_5, nullptr) : nullptr;
  const TPj ellipsoid(crs ? proj_get_ellipsoid(ctx.get(), crs.get()) : nullptr);
  double a = 0, b = 0, invf = 0;
  int computed = 0;
  if (!pipeline || !ellipsoid || !proj_ellipsoid_get_parameters(ctx.get(), ellipsoid.get(), &a, &b, &computed, &invf)) {
    problem = pack_texts::kCrsWithoutPipeline;
    return false;
  }
  out.Pipeline = pipeline;
  out.SemiMajorAxis = a;
  out.InverseFlattening = invf;
  if (const char* name = proj_get_name(crs.get())) out.Name = name;
  return true;
}

}  // namespace

std::optional<TMapCrs> DescribeMapCrs(const OGRSpatialReference& crs, std::string& problem) {
  TMapCrs out;
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", "MULTILINE=NO", nullptr};
  if (crs.exportToWkt(&wkt, options) == OGRERR_NONE && wkt) out.Wkt = wkt;
  CPLFree(wkt);
  out.Epsg = EpsgCode(crs);
  if (out.Wkt.empty() || !FillFromProj(out.Wkt, out, problem)) {
    if (problem.empty()) problem = pack_texts::kCrsWithoutPipeline;
    return std::nullopt;
  }
  // What the viewer would refuse is not written.
  std::string damaged;
  if (!ParseMapCrs(FormatMapCrs(out), &damaged)) {
    problem = damaged;
    return std::nullopt;
  }
  return out;
}

std::optional<uint8_t> CoordinateUnitsOf(const OGRSpatialReference& crs) {
  if (crs.IsGeographic()) return muDegree;
  const double metres = crs.GetLinearUnits();
  if (Near(metres, 1)) return muMeter;
  if (Near(metres, 1000)) return muKilometer;
  // The international and the US survey foot differ by two parts in a million.
  if (std::abs(metres - 0.3048) < 1e-5) return muFoot;
  return std::nullopt;
}

uint8_t DisplayUnitsFor(uint8_t units) {
  switch (units & 0x7F) {
    case muDegree: case muMeter: case muKilometer: return muKilometer;
    case muFoot: case muYard: case muMile: return muMile;
    default: return units;
  }
}

std::optional<double> ViewScaleOf(double denominator, uint8_t units) {
  // The map's own unit lengths, with which the viewer shows this scale back
  // on a map that carries no coordinate system.
  const uint8_t code = units & 0x7F;
  if (code == muNone || code >= kMeasureUnitCount || !(denominator > 0)) return std::nullopt;
  return 96 / 0.0254 / denominator * kMetersPerUnit[code];
}

}  // namespace orvix::tool
