#pragma once
// The map's coordinate system. The map's own format has no place for it, so
// a packed viewer carries it as a small resource of its own after the map:
// the system as WKT2 (and its EPSG code where it has one) for people and
// other programs, and for the viewer the PROJ pipeline from map coordinates
// to longitude and latitude on the system's ellipsoid with the ellipsoid's
// parameters, which need no projection database to be used.

#include <optional>
#include <string>
#include <string_view>

namespace orvix {

inline constexpr std::string_view kMapCrsResourceName = "ORVIX_MAP_CRS";
// A longer resource is no coordinate system; it is not read.
inline constexpr size_t kMaxMapCrsBytes = 64 * 1024;
inline constexpr size_t kMaxMapCrsPipelineBytes = 4096;

struct TMapCrs {
  std::string Name;  // UTF-8, may be empty
  int Epsg = 0;      // 0: none known
  std::string Wkt;   // WKT2 on one line, may be empty
  // PROJ string: map X, Y to longitude, latitude in degrees.
  std::string Pipeline;
  double SemiMajorAxis = 0;      // metres
  double InverseFlattening = 0;  // 0 for a sphere
};

// The resource's text: "key=value" lines.
std::string FormatMapCrs(const TMapCrs& crs);
// What FormatMapCrs wrote; none (with the reason in Russian in `problem`)
// when the text is damaged: a value malformed, a key twice, the pipeline or
// the ellipsoid missing, or a pipeline that would reach for files (grids,
// init files) the map does not carry.
std::optional<TMapCrs> ParseMapCrs(std::string_view text, std::string* problem = nullptr);

// What a packed viewer carries: no resource, a damaged one, or the system.
struct TMapCrsResource {
  bool Present = false;
  std::optional<TMapCrs> Crs;  // none when absent or damaged
  std::string Problem;         // why a present resource was not taken
};

TMapCrsResource ReadMapCrs(const std::string& executable);
// The same for the running program.
TMapCrsResource ReadOwnMapCrs();

}  // namespace orvix
