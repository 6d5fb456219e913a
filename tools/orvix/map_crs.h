#pragma once
// What a map's coordinate system means for the document: the unit its
// coordinates are in, scale limits given as 1:N, and the record of the
// system the packed viewer carries.

#include <ogr_spatialref.h>

#include <cstdint>
#include <optional>
#include <string>

#include "document/map_crs_record.h"

namespace orvix::tool {

// The unit code of a system's coordinates: degree, metre, kilometre or foot;
// none for a unit the document has no code for.
std::optional<uint8_t> CoordinateUnitsOf(const OGRSpatialReference& crs);

// The unit in which lengths are best shown for coordinates in `units`.
uint8_t DisplayUnitsFor(uint8_t units);

// The view scale (screen pixels per flat unit, at 96 pixels per inch) that
// shows the map at 1:denominator; none for a unit without a length.
std::optional<double> ViewScaleOf(double denominator, uint8_t units);

// The system as the viewer keeps it: WKT2, the EPSG code where there is
// one, the pipeline to longitude and latitude on its ellipsoid and the
// ellipsoid. None, with the reason (UTF-8) in `problem`, for a system PROJ
// cannot express as a pipeline of its own.
std::optional<TMapCrs> DescribeMapCrs(const OGRSpatialReference& crs, std::string& problem);

}  // namespace orvix::tool
