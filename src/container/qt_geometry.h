#pragma once
// The container's pixel rectangles as Qt's.

#include <QRect>

#include "geometry/flat_types.h"

namespace orvix {

inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

}  // namespace orvix
