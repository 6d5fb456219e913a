#pragma once
// The demo's coordinate system as `orvix pack` stores it: a conformal conic
// projection for Europe (EPSG:3034) on the GRS 80 ellipsoid.

#include "document/map_crs_record.h"

namespace orvix::test {

inline TMapCrs LambertEuropeCrs() {
  TMapCrs crs;
  crs.Name = "ETRS89-extended / LCC Europe";
  crs.Epsg = 3034;
  crs.Pipeline =
      "+proj=pipeline +step +inv +proj=lcc +lat_0=52 +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 "
      "+y_0=2800000 +ellps=GRS80 +step +proj=unitconvert +xy_in=rad +xy_out=deg";
  crs.SemiMajorAxis = 6378137;
  crs.InverseFlattening = 298.257222101;
  return crs;
}

}  // namespace orvix::test
