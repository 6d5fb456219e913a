#pragma once
// The objects of a synthetic map as `orvix pack` would read them: one
// GeoJSON file per layer and a manifest `big.json` with the map's styles,
// so that packing the same objects can be timed.

#include <QString>

#include "big_map.h"

namespace orvix::bench {

bool WriteBigMapSource(const TBigMap& map, const QString& folder);

}  // namespace orvix::bench
