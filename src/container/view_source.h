#pragma once
// What the components that convert or draw into a container's view read of
// it. The container implements it; the helpers depend on this alone.

#include "container/system_axes.h"
#include "geometry/flat_types.h"

namespace orvix {

class TViewSource : public TAxesSource {
public:
  virtual const TFlatPoint& ViewOrigin() const = 0;
  virtual double ViewScale() const = 0;
  // Multiplier for the sizes of drawn symbols.
  virtual double SizeFactor() const = 0;
  // The part of the content being redrawn; empty between passes.
  virtual const TRect& DirtyRect() const = 0;
  virtual TRect ClientRect() const = 0;
  virtual TPoint FlatToScreen(const TFlatPoint& p) const = 0;
  virtual TFlatPoint ScreenToFlat(const TPoint& pixel) const = 0;
};

}  // namespace orvix
