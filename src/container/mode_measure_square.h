#pragma once
// A left press starts a polygon; every move reports its area and perimeter
// and the segment to the pointer through the container's OnMeasureSquare.

#include "container/standard_modes.h"

namespace orvix {

class TContainerModeMeasureSquare : public TConstantMode<TContainerModeHandler> {
  ORVIX_MODE_CLASS(TContainerModeMeasureSquare)
  using TConstantMode::TConstantMode;
  // Clears what the status bar shows of the last measurement.
  ~TContainerModeMeasureSquare() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool& handled) override;
  void MouseMove(TShiftState shift, int x, int y) override;
};

}  // namespace orvix
