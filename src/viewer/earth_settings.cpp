/*
 * Stores the choices and calls OnChange, if set, only for a real change and after the new value is
 * in place.
 */
#include "viewer/earth_settings.h"

namespace orvix {

void TEarthSettings::SetNotation(TPositionNotation value) {
  if (value == FNotation) return;
  FNotation = value;
  DoChange();
}

void TEarthSettings::SetMeasureOnPlane(bool value) {
  if (value == FMeasureOnPlane) return;
  FMeasureOnPlane = value;
  DoChange();
}

void TEarthSettings::DoChange() {
  if (OnChange) OnChange();
}

}  // namespace orvix
