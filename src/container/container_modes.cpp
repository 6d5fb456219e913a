// Registration, lookup and switching of the container's interaction modes.
#include "container/custom_container.h"

namespace orvix {

TContainerModeHandler& TCustomContainer::RegisterMode(const TModeClass& modeClass, int32_t id) {
  return FModes.Register(modeClass, *this, id);
}

TContainerModeHandler* TCustomContainer::FindMode(const TModeClass& modeClass, int32_t id) const {
  return FModes.Find(modeClass, id);
}

TContainerModeHandler* TCustomContainer::FindModeByName(std::string_view name) const {
  return FModes.FindByName(name);
}

// Looks up existing handlers only. An unknown name returns false and keeps the current mode,
// whereas SetMode registers a handler it cannot find.
bool TCustomContainer::SetModeByClassName(std::string_view name, int group, int item) {
  TContainerModeHandler* handler = FModes.FindByClassName(name);
  return handler && ActivateMode(handler, group, item);
}

bool TCustomContainer::SetMode(const TModeClass* modeClass, int32_t id, int group, int item) {
  // A null class means no mode at all: the active handler is deactivated and none takes its place.
  if (!modeClass) return ActivateMode(nullptr, -1, -1);
  TContainerModeHandler* handler = FindMode(*modeClass, id);
  if (!handler) handler = &RegisterMode(*modeClass, id);
  return ActivateMode(handler, group, item);
}

// Returns true only if something changed. An index of -1 keeps the handler's own: with group 2,
// item 0 active, (2, -1) returns false, while (2, 1) deactivates the handler, stores item 1 and
// activates it again.
bool TCustomContainer::ActivateMode(TContainerModeHandler* handler, int group, int item) {
  // Past this check a null handler implies an active mode, so the equality branch below never
  // dereferences null.
  if (FDestroying || (!ActiveMode() && !handler)) return false;
  if (handler == ActiveMode()) {
    if ((group == -1 || group == handler->GroupIndex) && (item == -1 || item == handler->ItemIndex))
      return false;
    // Only the sub-item changes; failures here reach the caller.
    handler->Deactivate();
    if (group >= 0) handler->GroupIndex = group;
    if (item >= 0) handler->ItemIndex = item;
    handler->Activate();
  } else {
    // A switch between handlers completes whatever they raise.
    if (ActiveMode()) {
      try {
        ActiveMode()->Deactivate();
      } catch (...) {
      }
    }
    // The old handler has been deactivated by now, and the new one gets its indices before
    // Activate runs.
    FModes.SetActive(handler);
    if (handler) {
      if (group >= 0) handler->GroupIndex = group;
      if (item >= 0) handler->ItemIndex = item;
      try {
        handler->Activate();
      } catch (...) {
      }
    }
  }
  UpdateCursor();
  DoModeChange();
  return true;
}

void TCustomContainer::InitiateAction() {
  for (const auto& handler : FModes.Handlers()) handler->InitiateAction();
}

}  // namespace orvix
