#pragma once
// The interaction modes a container owns: every registered handler in
// registration order, the active one, lookup by class and name, and the
// order in which input visits them (the active handler first, then the
// other registered ones that listen).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "container/mode_handler.h"

namespace orvix {

class TModeRegistry {
public:
  using THandlers = std::vector<std::unique_ptr<TContainerModeHandler>>;

  const THandlers& Handlers() const { return FHandlers; }
  TContainerModeHandler* Active() const { return FActive; }
  void SetActive(TContainerModeHandler* handler) { FActive = handler; }

  // Appends a new handler of Class; no check for an existing (class, Id).
  TContainerModeHandler& Register(const TModeClass& modeClass, TCustomContainer& container, int32_t id);
  // Exact class: a descendant does not match.
  TContainerModeHandler* Find(const TModeClass& modeClass, int32_t id) const;
  // By GetModeName, exactly.
  TContainerModeHandler* FindByName(std::string_view name) const;
  // By the class name without its first letter, ignoring letter case.
  TContainerModeHandler* FindByClassName(std::string_view name) const;
  // Forgets the active handler and frees them all.
  void Clear();

  // Call(handler) for the active handler, then for every other handler
  // whose IsListening (mouse) or IsKeyListening (keys) answers true.
  template <class F>
  void ForMouse(F&& call) const {
    ForListeners(&TContainerModeHandler::IsListening, call);
  }
  template <class F>
  void ForKeys(F&& call) const {
    ForListeners(&TContainerModeHandler::IsKeyListening, call);
  }

private:
  template <class F>
  void ForListeners(bool (TContainerModeHandler::*listens)(), F& call) const {
    if (FActive) call(*FActive);
    for (const auto& h : FHandlers)
      if (h.get() != FActive && ((*h).*listens)()) call(*h);
  }

  THandlers FHandlers;
  TContainerModeHandler* FActive = nullptr;
};

}  // namespace orvix
