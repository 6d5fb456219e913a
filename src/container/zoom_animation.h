#pragma once
// Process-wide settings of the zoom animation.

namespace orvix {

struct TZoomAnimation {
  // 0: none; 1: an inverted rectangle moves from the old to the new frame;
  // 2: the old picture is stretched from its old to its new place.
  int Style = 2;
  // Length of an animated (mode 2) change in milliseconds.
  int Duration = 400;
  // A quick (mode 1) change lasts Duration / QuickDivisor; 0 disables them.
  int QuickDivisor = 0;
};

TZoomAnimation& ZoomAnimation();

}  // namespace orvix
