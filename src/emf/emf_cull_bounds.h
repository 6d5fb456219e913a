#pragma once
// The boxes the cull index is built from (emf_cull_bounds.cpp): where each
// drawing record can paint, in logical units. Internal to the cull index.

#include "emf/emf_cull_index.h"
#include "emf/emf_record_table.h"

#include <cstdint>
#include <vector>

namespace orvix::emf {

// A drawing record's box, edges included, and how far it paints beyond the
// points it was made from: `Reach` in the units pens and fonts are scaled
// by, `PixelReach` in pixels whatever the scale.
struct TEmfRecordBox {
  std::uint32_t Op = 0;
  TEmfBox Box;
  float Reach = 0;
  float PixelReach = 0;
};

// How the index treats records of `type`, from the record table; types the
// list never holds play.
TEmfCull CullOf(std::uint32_t type);

// The boxes of the drawing records of `list` whose reach is known, in record
// order; the other records always play.
std::vector<TEmfRecordBox> RecordBoxes(const TEmfDisplayList& list);

}  // namespace orvix::emf
