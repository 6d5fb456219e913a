// Registration, lookup and switching of the container's interaction modes.
#include <algorithm>
#include <cctype>

#include "container/custom_container.h"

namespace orvix {
namespace {

bool SameTextIgnoringCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

TContainerModeHandler& TCustomContainer::RegisterMode(const TModeClass& Class, int32_t Id) {
  FModeHandlers.push_back(Class.Create(*this, Id));
  return *FModeHandlers.back();
}

TContainerModeHandler* TCustomContainer::FindMode(const TModeClass& Class, int32_t Id) const {
  for (const auto& handler : FModeHandlers)
    if (&handler->ClassType() == &Class && handler->Id == Id) return handler.get();
  return nullptr;
}

TContainerModeHandler* TCustomContainer::FindModeByName(std::string_view Name) const {
  for (const auto& handler : FModeHandlers)
    if (handler->GetModeName() == Name) return handler.get();
  return nullptr;
}

bool TCustomContainer::SetModeByClassName(std::string_view Name, int Group, int Item) {
  for (const auto& handler : FModeHandlers)
    if (SameTextIgnoringCase(handler->ClassType().Name + 1, Name))
      return ActivateMode(handler.get(), Group, Item);
  return false;
}

bool TCustomContainer::SetMode(const TModeClass* Class, int32_t Id, int Group, int Item) {
  if (!Class) return ActivateMode(nullptr, -1, -1);
  TContainerModeHandler* handler = FindMode(*Class, Id);
  if (!handler) handler = &RegisterMode(*Class, Id);
  return ActivateMode(handler, Group, Item);
}

bool TCustomContainer::ActivateMode(TContainerModeHandler* Handler, int Group, int Item) {
  if (FDestroying || (!FActiveMode && !Handler)) return false;
  if (Handler == FActiveMode) {
    if ((Group == -1 || Group == Handler->GroupIndex) && (Item == -1 || Item == Handler->ItemIndex))
      return false;
    // Only the sub-item changes; failures here reach the caller.
    Handler->Deactivate();
    if (Group >= 0) Handler->GroupIndex = Group;
    if (Item >= 0) Handler->ItemIndex = Item;
    Handler->Activate();
  } else {
    // A switch between handlers completes whatever they raise.
    if (FActiveMode) {
      try {
        FActiveMode->Deactivate();
      } catch (...) {
      }
    }
    FActiveMode = Handler;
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

void TCustomContainer::DoModeChange() {
  if (OnModeChange) OnModeChange(*this);
}

void TCustomContainer::InitiateAction() {
  for (const auto& handler : FModeHandlers) handler->InitiateAction();
}

}  // namespace orvix
