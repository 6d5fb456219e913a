#pragma once
// The container's pixel rectangles as Qt's.

#include <QRect>

#include "geometry/flat_types.h"

namespace orvix {

inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

}  // namespace orvix
