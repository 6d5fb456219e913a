#pragma once
// The zoom animation: its process-wide settings and the animator that moves
// the old picture (or an inverted frame) from its old to its new place.

#include <cstdint>
#include <functional>

#include <QColor>
#include <QImage>

#include "geometry/flat_types.h"

namespace orvix {

// zsInvertedFrame: an inverted rectangle moves from the old to the new
// frame; zsStretch: the old picture is stretched from its old to its new place.
enum class TZoomAnimationStyle : uint8_t { zsNone, zsInvertedFrame, zsStretch };

struct TZoomAnimation {
  TZoomAnimationStyle Style = TZoomAnimationStyle::zsStretch;
  // Length of an animated (zmAnimated) change in milliseconds.
  int Duration = 400;
  // A quick (zmQuick) change lasts Duration / QuickDivisor; 0 disables them.
  int QuickDivisor = 0;
};

TZoomAnimation& ZoomAnimation();

// Animates on a frame that the window shows, calling Show after each change
// of it. Processes no events for the duration; a failure only loses the
// effect.
class TZoomAnimator {
public:
  explicit TZoomAnimator(std::function<void()> show) : FShow(std::move(show)) {}

  // Whether the settings animate a change of this kind at all.
  static bool Animates(bool quick);
  // From and To are where the picture is at the start and the end; Source
  // is the part of SourceImage that is moved.
  void Run(QImage& frame, TRect from, TRect to, bool quick, const QColor& backColor, TRect source,
           const QImage& sourceImage) const;

private:
  std::function<void()> FShow;
};

}  // namespace orvix
