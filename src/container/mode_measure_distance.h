#pragma once
// A left press starts a polyline; every move reports its length and the
// segment to the pointer through the container's OnMeasureDistance.

#include "container/standard_modes.h"

namespace orvix {

class TContainerModeMeasureDistance : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeMeasureDistance)
  using TConstantMode::TConstantMode;
  // Clears what the status bar shows of the last measurement.
  ~TContainerModeMeasureDistance() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool& handled) override;
  void MouseMove(TShiftState shift, int x, int y) override;
};

}  // namespace orvix
