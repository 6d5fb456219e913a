#pragma once
// Millisecond ticks and drawing deadlines.

#include <cstdint>
#include <limits>

namespace orvix {

// Absolute tick count in milliseconds at which drawing must stop.
using TDeadline = int64_t;
// Drawing with this deadline never stops for time.
inline constexpr TDeadline kNoDeadline = std::numeric_limits<int64_t>::max();

// Monotonic milliseconds since an arbitrary start.
int64_t TickCount();
// A deadline has passed when the tick count is not below it.
inline bool DeadlinePassed(TDeadline d) { return d != kNoDeadline && TickCount() >= d; }

}  // namespace orvix
