#pragma once
// A spatial index over one layer's objects that answers exactly as the scan
// of object_lookup.h does, without measuring every object on every click.

#include <cstddef>
#include <memory>
#include <span>

#include "document/object_lookup.h"

namespace orvix {

// Built once over a fixed list of objects; the list must not change while
// the index is used with it. Bounds come from the points (stored bounds are
// not trusted). Objects of kinds that are never found are left out; objects
// with coordinates too large or not finite to be boxed safely are measured
// on every query, as are polygons whose near-horizontal edges make the
// point-in-polygon test see "inside" beyond their bounds.
class TObjectIndex {
public:
  TObjectIndex();
  explicit TObjectIndex(std::span<TShapeRecord* const> objects);
  TObjectIndex(TObjectIndex&&) noexcept;
  TObjectIndex& operator=(TObjectIndex&&) noexcept;
  ~TObjectIndex();

  // The same answer as FindNearestObjectByScan over the objects the index
  // was built from.
  TObjectHit FindNearest(std::span<TShapeRecord* const> objects, const TFlatPoint& p,
                         double tolerance) const;

  size_t IndexedCount() const;
  // Objects measured on every query.
  size_t UnboxedCount() const;
  // Heap bytes held by the index.
  size_t MemoryBytes() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace orvix
