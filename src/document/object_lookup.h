#pragma once
// The search, within one layer's objects, for the object nearest to a point.

#include <cstdint>
#include <span>

#include "document/shape_record.h"
#include "geometry/flat_types.h"

namespace orvix {

// The object a search found: its index in the layer's list and its distance.
struct TObjectHit {
  int32_t Index = -1;  // -1: nothing within the tolerance
  double Distance = MaxDistance;
  bool Found() const { return Index >= 0; }
  friend bool operator==(const TObjectHit&, const TObjectHit&) = default;
};

// The reference search: every object in list order, one ShapeDistance each.
// An object counts when its distance is at most `tolerance` (and below
// MaxDistance); the nearest wins, equal distances go to the earlier object.
TObjectHit FindNearestObjectByScan(std::span<TShapeRecord* const> objects, const TFlatPoint& p,
                                   double tolerance);

}  // namespace orvix
