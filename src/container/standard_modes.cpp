#include "container/standard_modes.h"

#include "container/custom_container.h"

namespace orvix {

template <class Base>
void TConstantMode<Base>::GetModeInfo(TModeInfo& Info) {
  if (const TModeConstants* c = FindModeConstants(this->ClassType().Name)) {
    const bool enabled = c->EnabledByQuickInfo ? this->Container.CanGetQuickInfo() : true;
    FillModeInfo(*c, enabled, Info);
  }
}

template <class Base>
TCursor TConstantMode<Base>::GetCursor(TShiftState, int, int) {
  const TModeConstants* c = FindModeConstants(this->ClassType().Name);
  return c ? c->Cursor : crDefault;
}

template class TConstantMode<TContainerModeHandler>;
template class TConstantMode<TContainerModeNavigate>;

}  // namespace orvix
