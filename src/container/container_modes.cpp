// Registration, lookup and switching of the container's interaction modes.
#include "container/custom_container.h"

namespace orvix {

TContainerModeHandler& TCustomContainer::RegisterMode(const TModeClass& Class, int32_t Id) {
  return FModes.Register(Class, *this, Id);
}

TContainerModeHandler* TCustomContainer::FindMode(const TModeClass& Class, int32_t Id) const {
  return FModes.Find(Class, Id);
}

TContainerModeHandler* TCustomContainer::FindModeByName(std::string_view Name) const {
  return FModes.FindByName(Name);
}

bool TCustomContainer::SetModeByClassName(std::string_view Name, int Group, int Item) {
  TContainerModeHandler* handler = FModes.FindByClassName(Name);
  return handler && ActivateMode(handler, Group, Item);
}

bool TCustomContainer::SetMode(const TModeClass* Class, int32_t Id, int Group, int Item) {
  if (!Class) return ActivateMode(nullptr, -1, -1);
  TContainerModeHandler* handler = FindMode(*Class, Id);
  if (!handler) handler = &RegisterMode(*Class, Id);
  return ActivateMode(handler, Group, Item);
}

bool TCustomContainer::ActivateMode(TContainerModeHandler* Handler, int Group, int Item) {
  if (FDestroying || (!ActiveMode() && !Handler)) return false;
  if (Handler == ActiveMode()) {
    if ((Group == -1 || Group == Handler->GroupIndex) && (Item == -1 || Item == Handler->ItemIndex))
      return false;
    // Only the sub-item changes; failures here reach the caller.
    Handler->Deactivate();
    if (Group >= 0) Handler->GroupIndex = Group;
    if (Item >= 0) Handler->ItemIndex = Item;
    Handler->Activate();
  } else {
    // A switch between handlers completes whatever they raise.
    if (ActiveMode()) {
      try {
        ActiveMode()->Deactivate();
      } catch (...) {
      }
    }
    FModes.SetActive(Handler);
    if (Handler) {
      if (Group >= 0) Handler->GroupIndex = Group;
      if (Item >= 0) Handler->ItemIndex = Item;
      try {
        Handler->Activate();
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
