/*
 * Owns the mode handlers in a vector in registration order and finds them by linear search. With
 * duplicates the earliest registered handler wins, and a failed search gives null. FActive is a
 * plain pointer beside the vector and owns nothing.
 */
#include "container/mode_registry.h"

#include <algorithm>
#include <cctype>

namespace orvix {
namespace {

bool SameTextIgnoringCase(std::string_view left, std::string_view right) {
  return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
           // The casts matter: tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

TContainerModeHandler& TModeRegistry::Register(const TModeClass& modeClass, TCustomContainer& container,
                                               int32_t id) {
  FHandlers.push_back(modeClass.Create(container, id));
  return *FHandlers.back();
}

TContainerModeHandler* TModeRegistry::Find(const TModeClass& modeClass, int32_t id) const {
  for (const auto& handler : FHandlers)
    if (&handler->ClassType() == &modeClass && handler->Id == id) return handler.get();
  return nullptr;
}

TContainerModeHandler* TModeRegistry::FindByName(std::string_view name) const {
  for (const auto& handler : FHandlers)
    if (handler->GetModeName() == name) return handler.get();
  return nullptr;
}

TContainerModeHandler* TModeRegistry::FindByClassName(std::string_view name) const {
  // Name + 1 skips the first letter, so a class named "TAbc" is found as "abc".
  for (const auto& handler : FHandlers)
    if (SameTextIgnoringCase(handler->ClassType().Name + 1, name)) return handler.get();
  return nullptr;
}

void TModeRegistry::Clear() {
  // Reset first, so that no handler's destructor can see a dangling active pointer.
  FActive = nullptr;
  FHandlers.clear();
}

}  // namespace orvix
