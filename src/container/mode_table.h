#pragma once
// The one table of the concrete modes (quick info, zoom in, zoom out, pan,
// distance, area): their classes, numbers, captions, keys, places in the
// lists, images and cursors. The modes answer GetModeInfo and GetCursor
// from it; the viewer numbers and registers its modes by it.

#include <span>

#include "container/mode_handler.h"
#include "container/mode_images.h"

namespace orvix {

// Mode numbers outside the table: no mode active, and a handler of a class
// the table does not list.
inline constexpr int kModeNumberNone = 0;
inline constexpr int kStandardModeCount = 6;
inline constexpr int kModeNumberOther = kStandardModeCount + 1;

// The modes in their order; entry i has the number i + 1.
std::span<const TModeConstants> StandardModes();

}  // namespace orvix
