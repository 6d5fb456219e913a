#include "container/standard_modes.h"

#include "container/custom_container.h"

namespace orvix {

template <class Base>
void TConstantMode<Base>::GetModeInfo(TModeInfo& Info) {
  if (const TModeConstants* c = FindModeConstants(this->ClassType())) {
    const bool enabled = c->EnabledByQuickInfo ? this->Container.CanGetQuickInfo() : true;
    FillModeInfo(*c, enabled, Info);
  }
}

template <class Base>
TCursor TConstantMode<Base>::GetCursor(TShiftState, int, int) {
  const TModeConstants* c = FindModeConstants(this->ClassType());
  return c ? c->Cursor : crDefault;
}

// Other buttons keep the container's defaults (drag with right or middle).
void TContainerModeZoomIn::MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) {
  if (Button != TMouseButton::mbLeft) return;
  FZoom.Run();
  Handled = true;
}

void TContainerModeZoomOut::MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) {
  if (Button != TMouseButton::mbLeft) return;
  FZoom.Run();
  Handled = true;
}

void TContainerModePan::MouseDown(TMouseButton Button, TShiftState, int, int, bool& Handled) {
  if (Button != TMouseButton::mbLeft) return;
  FDrag.Run(false, TMouseButton::mbLeft);
  Handled = true;
}

template class TConstantMode<TContainerModeHandler>;
template class TConstantMode<TContainerModeNavigate>;

}  // namespace orvix
