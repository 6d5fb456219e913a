#include "tools/orvix/map_crs.h"

#include <cmath>
#include <numbers>

namespace orvix::tool {
namespace {

enum : uint8_t { kNone, kDegree, kMillimeter, kCentimeter, kMeter, kKilometer, kInch, kFoot, kYard, kMile, kNauticalMile };

// Metres in one unit; a degree is measured on the equator of the WGS 84 ellipsoid.
constexpr double kMetres[] = {0, 6378137.0 * std::numbers::pi / 180, 0.001, 0.01, 1, 1000,
                              0.0254, 0.3048, 0.9144, 1609.344, 1852};

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6 * b; }

}  // namespace

std::optional<uint8_t> CoordinateUnitsOf(const OGRSpatialReference& crs) {
  if (crs.IsGeographic()) return kDegree;
  const double metres = crs.GetLinearUnits();
  if (Near(metres, 1)) return kMeter;
  if (Near(metres, 1000)) return kKilometer;
  // The international and the US survey foot differ by two parts in a million.
  if (std::abs(metres - 0.3048) < 1e-5) return kFoot;
  return std::nullopt;
}

uint8_t DisplayUnitsFor(uint8_t units) {
  switch (units & 0x7F) {
    case kDegree: case kMeter: case kKilometer: return kKilometer;
    case kFoot: case kYard: case kMile: return kMile;
    default: return units;
  }
}

std::optional<double> ViewScaleOf(double denominator, uint8_t units) {
  const uint8_t code = units & 0x7F;
  if (code == kNone || code >= std::size(kMetres) || !(denominator > 0)) return std::nullopt;
  return 96 / 0.0254 / denominator * kMetres[code];
}

}  // namespace orvix::tool
