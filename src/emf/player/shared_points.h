#pragma once
// The points of big figures mapped once for several plays of one picture
// onto one target at the same time (the bands of a window): a figure that
// reaches into several bands is mapped by the first band that meets it and
// read by the others.

#include "emf/emf_types.h"

#include <QPolygon>
#include <QTransform>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace orvix::emf {

class TEmfSharedPoints {
 public:
  // The points from `points` on as `map` maps them into a polygon under
  // `mapping`; mapped once for all plays asking for the same points under
  // the same mapping, the others wait for it. Null when the points are not
  // shared (a different mapping, or enough points held already): the caller
  // maps them itself.
  const QPolygon* Get(const TEmfPoint* points, std::size_t count, const QTransform& mapping,
                      const std::function<void(QPolygon&)>& map);

 private:
  struct TEntry {
    QTransform Mapping;
    std::size_t Count = 0;
    std::once_flag Once;
    QPolygon Polygon;
  };
  struct TShard {
    std::mutex Lock;
    std::unordered_map<const TEmfPoint*, std::unique_ptr<TEntry>> Entries;
  };
  // Points held at most: beyond, figures are mapped by each play again.
  static constexpr std::size_t kMaxPoints = std::size_t(4) << 20;
  std::array<TShard, 16> FShards;
  std::atomic<std::size_t> FPoints{0};
};

}  // namespace orvix::emf
