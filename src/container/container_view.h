#pragma once
// One saved view of a container's history.

#include <cstdint>

#include "geometry/flat_types.h"

namespace orvix {

// How a view change shows: at once, quickly animated (when quick animations
// are enabled) or animated.
enum class TZoomMode : uint8_t { zmNone, zmQuick, zmAnimated };

struct TContainerView {
  double Scale = 1.0;
  TFlatPoint Origin;
};

}  // namespace orvix
