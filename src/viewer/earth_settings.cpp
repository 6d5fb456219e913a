#include "viewer/earth_settings.h"

namespace orvix {

void TEarthSettings::SetNotation(TPositionNotation Value) {
  if (Value == FNotation) return;
  FNotation = Value;
  DoChange();
}

void TEarthSettings::SetMeasureOnPlane(bool Value) {
  if (Value == FMeasureOnPlane) return;
  FMeasureOnPlane = Value;
  DoChange();
}

void TEarthSettings::DoChange() {
  if (OnChange) OnChange();
}

}  // namespace orvix
