/*
 * Measures each object in list order and keeps the nearest hit within the tolerance.
 */
#include "document/object_lookup.h"

#include "document/shape_measures.h"

namespace orvix {

TObjectHit FindNearestObjectByScan(std::span<TShapeRecord* const> objects, const TFlatPoint& p,
                                   double tolerance) {
  TObjectHit best;
  for (size_t i = 0; i < objects.size(); ++i) {
    const double d = ShapeDistance(p, objects[i]);
    // A NaN distance fails both comparisons and is skipped.
    if (d <= tolerance && d < best.Distance) best = {int32_t(i), d};
  }
  return best;
}

}  // namespace orvix
