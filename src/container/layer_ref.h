#pragma once
// A reference to one layer of a layered container's descendant. The container
// only passes it around; the descendant that made it from its own layer type
// gets that type back with As, and a reference made from another type is
// refused instead of being misread.

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace orvix {

class TLayerRef {
public:
  TLayerRef() = default;
  TLayerRef(std::nullptr_t) {}
  // From a pointer to a (non-const) layer of the descendant.
  template <class T>
  TLayerRef(T* layer) : FLayer(static_cast<void*>(layer)), FType(layer ? &typeid(T) : nullptr) {}

  // The layer as the type it was made from; std::bad_cast otherwise.
  template <class T>
  T& As() const {
    if (!FLayer || *FType != typeid(T)) throw std::bad_cast();
    return *static_cast<T*>(FLayer);
  }
  // Null for an empty reference or another type.
  template <class T>
  T* TryAs() const {
    return FLayer && *FType == typeid(T) ? static_cast<T*>(FLayer) : nullptr;
  }

  explicit operator bool() const { return FLayer != nullptr; }
  friend bool operator==(const TLayerRef& a, const TLayerRef& b) { return a.FLayer == b.FLayer; }

private:
  void* FLayer = nullptr;
  const std::type_info* FType = nullptr;
};

// How a layered container asks DrawLayer to draw. Interruptible: the layer
// may stop at the deadline and continue in a later slice (never asked: the
// deadline is tested between layers, a layer is drawn in one go). OffScreen:
// the canvas is an off-screen bitmap, as in every content pass (always set).
enum class TLayerDrawFlags : uint8_t { None = 0, Interruptible = 1, OffScreen = 2 };

constexpr bool HasFlag(TLayerDrawFlags flags, TLayerDrawFlags flag) {
  return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(flag)) != 0;
}

}  // namespace orvix
