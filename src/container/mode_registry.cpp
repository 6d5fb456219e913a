/*
 * Keeps the handlers in registration order and finds them by linear search, so the first
 * registered match wins. The active pointer refers to one of the owned handlers and does not own
 * it.
 */
#include "container/mode_registry.h"

#include <algorithm>
#include <cctype>

namespace orvix {
namespace {

bool SameTextIgnoringCase(std::string_view A, std::string_view B) {
  // Sizes are compared first because std::equal reads as many characters from B as A has. The
  // casts keep negative char values away from std::tolower, where they are undefined.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

TContainerModeHandler& TModeRegistry::Register(const TModeClass& Class, TCustomContainer& Container,
                                               int32_t Id) {
  FHandlers.push_back(Class.Create(Container, Id));
  // The reference stays valid as the vector grows, since only the owning pointers move.
  return *FHandlers.back();
}

TContainerModeHandler* TModeRegistry::Find(const TModeClass& Class, int32_t Id) const {
  for (const auto& handler : FHandlers)
    if (&handler->ClassType() == &Class && handler->Id == Id) return handler.get();
  return nullptr;
}

TContainerModeHandler* TModeRegistry::FindByName(std::string_view Name) const {
  for (const auto& handler : FHandlers)
    if (handler->GetModeName() == Name) return handler.get();
  return nullptr;
}

TContainerModeHandler* TModeRegistry::FindByClassName(std::string_view Name) const {
  for (const auto& handler : FHandlers)
    if (SameTextIgnoringCase(handler->ClassType().Name + 1, Name)) return handler.get();
  return nullptr;
}

void TModeRegistry::Clear() {
  // Reset first, so that no handler destructor can find a dangling active pointer.
  FActive = nullptr;
  FHandlers.clear();
}

}  // namespace orvix
