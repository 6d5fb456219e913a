/*
 * Keeps one polygon per point address: the first caller fixes the entry's mapping and count, and
 * mapping runs outside the shard lock, so other figures of the shard are not held up.
 */
#include "emf/player/shared_points.h"

namespace orvix::emf {

const QPolygon* TEmfSharedPoints::Get(const TEmfPoint* points, std::size_t count, const QTransform& mapping,
                                      const std::function<void(QPolygon&)>& map) {
  TShard& shard = FShards[(reinterpret_cast<std::uintptr_t>(points) / sizeof(TEmfPoint)) % FShards.size()];
  TEntry* entry = nullptr;
  {
    std::lock_guard lock(shard.Lock);
    auto& slot = shard.Entries[points];
    if (!slot) {
      // Checked only for new entries and counted after mapping, so concurrent plays can overshoot
      // the limit; entries already held are still served.
      if (FPoints.load(std::memory_order_relaxed) >= kMaxPoints) {
        shard.Entries.erase(points);
        return nullptr;
      }
      slot = std::make_unique<TEntry>();
      slot->Mapping = mapping;
      slot->Count = count;
    }
    entry = slot.get();
  }
  if (entry->Mapping != mapping || entry->Count != count) return nullptr;
  // A play that fails to map (no memory) leaves the entry to the next one.
  std::call_once(entry->Once, [&] {
    map(entry->Polygon);
    FPoints.fetch_add(std::size_t(entry->Polygon.size()), std::memory_order_relaxed);
  });
  return &entry->Polygon;
}

}  // namespace orvix::emf
