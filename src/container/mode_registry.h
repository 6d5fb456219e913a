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
  void SetActive(TContainerModeHandler* Handler) { FActive = Handler; }

  // Appends a new handler of Class; no check for an existing (class, Id).
  TContainerModeHandler& Register(const TModeClass& Class, TCustomContainer& Container, int32_t Id);
  // Exact class: a descendant does not match.
  TContainerModeHandler* Find(const TModeClass& Class, int32_t Id) const;
  // By GetModeName, exactly.
  TContainerModeHandler* FindByName(std::string_view Name) const;
  // By the class name without its first letter, ignoring letter case.
  TContainerModeHandler* FindByClassName(std::string_view Name) const;
  // Forgets the active handler and frees them all.
  void Clear();

  // Call(handler) for the active handler, then for every other handler
  // whose IsListening (mouse) or IsKeyListening (keys) answers true.
  template <class F>
  void ForMouse(F&& Call) const {
    ForListeners(&TContainerModeHandler::IsListening, Call);
  }
  template <class F>
  void ForKeys(F&& Call) const {
    ForListeners(&TContainerModeHandler::IsKeyListening, Call);
  }

private:
  template <class F>
  void ForListeners(bool (TContainerModeHandler::*Listens)(), F& Call) const {
    if (FActive) Call(*FActive);
    for (const auto& h : FHandlers)
      if (h.get() != FActive && ((*h).*Listens)()) Call(*h);
  }

  THandlers FHandlers;
  TContainerModeHandler* FActive = nullptr;
};

}  // namespace orvix
