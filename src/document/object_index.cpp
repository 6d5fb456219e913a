#include "document/object_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "document/shape_measures.h"
#include "geometry/flat_rect.h"
#include "geometry/parts_walk.h"
#include "geometry/tolerance.h"

namespace orvix {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// Boxes in single precision, rounded outwards: half the memory of exact
// boxes, and a box that holds its object still never lies farther than it.
using TBoxPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using TBox = bg::model::box<TBoxPoint>;
using TValue = std::pair<TBox, uint32_t>;

// Within this magnitude coordinates and query reaches fit a float box.
constexpr double kFloatBoxable = 1e37;

float Below(double v) {
  const float f = float(v);
  return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}
float Above(double v) {
  const float f = float(v);
  return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}
TBox OutwardBox(double left, double bottom, double right, double top) {
  return TBox({Below(left), Below(bottom)}, {Above(right), Above(top)});
}

// Counts the bytes the tree holds, so that the index can report its size.
template <class T>
struct TCountingAllocator {
  using value_type = T;
  size_t* Bytes;
  explicit TCountingAllocator(size_t* bytes) : Bytes(bytes) {}
  template <class U>
  TCountingAllocator(const TCountingAllocator<U>& other) : Bytes(other.Bytes) {}
  T* allocate(size_t n) {
    *Bytes += n * sizeof(T);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) {
    *Bytes -= n * sizeof(T);
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const TCountingAllocator<U>& other) const {
    return Bytes == other.Bytes;
  }
};

using TTree = bgi::rtree<TValue, bgi::quadratic<16>, bgi::indexable<TValue>, bgi::equal_to<TValue>,
                         TCountingAllocator<TValue>>;

// The distance from a point to a box; zero inside.
double BoxDistance(const TBox& box, const TFlatPoint& p) {
  const double dx = std::max({double(box.min_corner().get<0>()) - p.X, 0.0, p.X - double(box.max_corner().get<0>())});
  const double dy = std::max({double(box.min_corner().get<1>()) - p.Y, 0.0, p.Y - double(box.max_corner().get<1>())});
  return std::hypot(dx, dy);
}

// Beyond this magnitude differences of coordinates may overflow, and the
// distance functions fall back to answers that need not lie in the bounds.
constexpr double kBoxableMagnitude = 1e300;

bool Boxable(double v) { return std::fabs(v) <= kBoxableMagnitude; }  // false for NaN too
bool FloatBoxable(double v) { return std::fabs(v) <= kFloatBoxable; }

bool IsFindableKind(uint8_t kind) {
  return kind == skPoint || kind == skPolyLine || kind == skPolygon || kind == skMultiPoint;
}

// An edge that straddles a horizontal line but is skipped by the
// point-in-polygon test as horizontal breaks the even crossing count of a
// ring, so the test can report "inside" anywhere to the right of the bounds.
bool HasSkippedStraddlingEdge(const TShapeRecord* shape) {
  bool found = false;
  detail::ForEachEdge(ShapePoints(shape), ShapeParts(shape), true,
                      [&](const TFlatPoint& a, const TFlatPoint& b, size_t) {
                        if (a.Y != b.Y && IsZero(a.Y - b.Y)) found = true;
                      });
  return found;
}

enum class TBoxing { Unfindable, Boxed, Unboxed };

// The bounds of the object's points, and whether it can be found through them.
TBoxing BoxOf(const TShapeRecord* shape, TFlatRect& bounds) {
  if (!shape || !IsFindableKind(shape->Kind())) return TBoxing::Unfindable;
  std::span<const TFlatPoint> points = ShapePoints(shape);
  TFlatPoint single;
  if (const TPointShape* point = AsPointShape(shape)) {
    single = {point->X, point->Y};
    points = {&single, 1};
  }
  if (points.empty()) return TBoxing::Unfindable;
  TFlatRect r = PointFlatRect(points.front());
  for (const TFlatPoint& q : points) {
    if (!FloatBoxable(q.X) || !FloatBoxable(q.Y)) return TBoxing::Unboxed;
    r.Left = std::min(r.Left, q.X);
    r.Right = std::max(r.Right, q.X);
    r.Bottom = std::min(r.Bottom, q.Y);
    r.Top = std::max(r.Top, q.Y);
  }
  if (shape->Kind() == skPolygon && HasSkippedStraddlingEdge(shape)) return TBoxing::Unboxed;
  bounds = r;
  return TBoxing::Boxed;
}

}  // namespace

struct TObjectIndex::TImpl {
  // The range constructor packs the tree in one pass (bulk loading).
  explicit TImpl(const std::vector<TValue>& values = {})
      : Tree(values, bgi::quadratic<16>(), bgi::indexable<TValue>(), bgi::equal_to<TValue>(),
             TCountingAllocator<TValue>(&Bytes)) {}

  size_t Bytes = 0;  // declared before the tree, which counts into it
  TTree Tree;
  std::vector<uint32_t> Unboxed;
  size_t ObjectCount = 0;
  double MaxMagnitude = 0;  // largest coordinate magnitude of the boxed objects
};

TObjectIndex::TObjectIndex() : FImpl(std::make_unique<TImpl>()) {}
TObjectIndex::TObjectIndex(TObjectIndex&&) noexcept = default;
TObjectIndex& TObjectIndex::operator=(TObjectIndex&&) noexcept = default;
TObjectIndex::~TObjectIndex() = default;

TObjectIndex::TObjectIndex(std::span<TShapeRecord* const> objects) {
  std::vector<uint32_t> unboxed;
  double maxMagnitude = 0;
  std::vector<TValue> values;
  values.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    TFlatRect r;
    switch (BoxOf(objects[i], r)) {
      case TBoxing::Unfindable: break;
      case TBoxing::Unboxed: unboxed.push_back(uint32_t(i)); break;
      case TBoxing::Boxed:
        values.emplace_back(OutwardBox(r.Left, r.Bottom, r.Right, r.Top), uint32_t(i));
        maxMagnitude = std::max({maxMagnitude, std::fabs(r.Left), std::fabs(r.Right), std::fabs(r.Bottom),
                                 std::fabs(r.Top)});
        break;
    }
  }
  FImpl = std::make_unique<TImpl>(values);
  unboxed.shrink_to_fit();
  FImpl->Unboxed = std::move(unboxed);
  FImpl->ObjectCount = objects.size();
  FImpl->MaxMagnitude = maxMagnitude;
}

TObjectHit TObjectIndex::FindNearest(std::span<TShapeRecord* const> objects, const TFlatPoint& p,
                                     double tolerance) const {
  // Points and tolerances the box arithmetic cannot represent safely are
  // answered by the scan itself, as is a list the index was not built for
  // (or a moved-from index).
  if (!FImpl || objects.size() != FImpl->ObjectCount || !Boxable(p.X) || !Boxable(p.Y) || !std::isfinite(tolerance))
    return FindNearestObjectByScan(objects, p, tolerance);
  const TImpl& impl = *FImpl;
  TObjectHit best;
  if (tolerance < 0) return best;
  auto consider = [&](uint32_t index) {
    const double d = ShapeDistance(p, objects[index]);
    if (d <= tolerance && d < MaxDistance &&
        (d < best.Distance || (d == best.Distance && int32_t(index) < best.Index)))
      best = {int32_t(index), d};
  };
  // The box is widened far beyond the rounding of the distance functions, so
  // that no object the scan would find is left out; extra candidates are
  // measured exactly and cost nothing but time.
  const double margin = 1e-9 * (tolerance + std::fabs(p.X) + std::fabs(p.Y) + impl.MaxMagnitude);
  const double reach = tolerance + margin;
  // A query beyond what a float box holds takes every object: all of them
  // lie within it.
  if (!FloatBoxable(std::fabs(p.X) + reach) || !FloatBoxable(std::fabs(p.Y) + reach))
    return FindNearestObjectByScan(objects, p, tolerance);
  const TBox query = OutwardBox(p.X - reach, p.Y - reach, p.X + reach, p.Y + reach);
  // Nearest boxes first: an object is never nearer than its box, so once a
  // box lies farther than the best object found, no later one can win (ties
  // go to the lower index, so a box at the best distance is still measured).
  std::vector<std::pair<double, uint32_t>> candidates;
  for (auto it = impl.Tree.qbegin(bgi::intersects(query)); it != impl.Tree.qend(); ++it)
    candidates.emplace_back(BoxDistance(it->first, p), it->second);
  std::sort(candidates.begin(), candidates.end());
  for (const auto& [boxDistance, index] : candidates) {
    if (boxDistance - margin > best.Distance) break;
    consider(index);
  }
  for (uint32_t index : impl.Unboxed) consider(index);
  return best;
}

size_t TObjectIndex::IndexedCount() const { return FImpl ? FImpl->Tree.size() : 0; }
size_t TObjectIndex::UnboxedCount() const { return FImpl ? FImpl->Unboxed.size() : 0; }
size_t TObjectIndex::MemoryBytes() const {
  return FImpl ? sizeof(TImpl) + FImpl->Bytes + FImpl->Unboxed.capacity() * sizeof(uint32_t) : 0;
}

}  // namespace orvix
