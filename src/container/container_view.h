#pragma once
// One saved view of a container's history.

#include "geometry/flat_types.h"

namespace orvix {

struct TContainerView {
  double Scale = 1.0;
  TFlatPoint Origin;
};

}  // namespace orvix
