/*
 * Gives modes their captions and cursor by looking up the constants of the concrete class, and
 * starts a zoom or drag run on a left press. A handled press is reported through the flag; any
 * other button leaves the flag as it came.
 */
#include "container/standard_modes.h"

#include "container/custom_container.h"

namespace orvix {

template <class Base>
void TConstantMode<Base>::GetModeInfo(TModeInfo& info) {
  // A class without constants leaves Info as the caller passed it.
  if (const TModeConstants* c = FindModeConstants(this->ClassType())) {
    const bool enabled = c->EnabledByQuickInfo ? this->Container.CanGetQuickInfo() : true;
    FillModeInfo(*c, enabled, info);
  }
}

template <class Base>
TCursor TConstantMode<Base>::GetCursor(TShiftState, int, int) {
  const TModeConstants* c = FindModeConstants(this->ClassType());
  return c ? c->Cursor : crDefault;
}

// Other buttons keep the container's defaults (drag with right or middle).
void TContainerModeZoomIn::MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  FZoom.Run();
  handled = true;
}

void TContainerModeZoomOut::MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  FZoom.Run();
  handled = true;
}

void TContainerModePan::MouseDown(TMouseButton button, TShiftState, int, int, bool& handled) {
  if (button != TMouseButton::mbLeft) return;
  FDrag.Run(false, TMouseButton::mbLeft);
  handled = true;
}

// The template's bodies are visible in this source alone, so a further base needs its own line
// here or its modes fail to link.
template class TConstantMode<TContainerModeHandler>;
template class TConstantMode<TContainerModeNavigate>;

}  // namespace orvix
