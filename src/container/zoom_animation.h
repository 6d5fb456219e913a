#pragma once
// Process-wide settings of the zoom animation.

#include <cstdint>

namespace orvix {

// zsInvertedFrame: an inverted rectangle moves from the old to the new
// frame; zsStretch: the old picture is stretched from its old to its new place.
enum class TZoomAnimationStyle : uint8_t { zsNone, zsInvertedFrame, zsStretch };

struct TZoomAnimation {
  TZoomAnimationStyle Style = TZoomAnimationStyle::zsStretch;
  // Length of an animated (mode 2) change in milliseconds.
  int Duration = 400;
  // A quick (mode 1) change lasts Duration / QuickDivisor; 0 disables them.
  int QuickDivisor = 0;
};

TZoomAnimation& ZoomAnimation();

}  // namespace orvix
