// The cull index: the boxes of drawing records (emf_cull_bounds.cpp) gathered
// into spans of one mapping, with an R-tree over each long span.

#include "emf/emf_cull_index.h"

#include "emf/emf_cull_bounds.h"

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <utility>

namespace orvix::emf {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using TBgPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using TBgBox = bg::model::box<TBgPoint>;
using TBgValue = std::pair<TBgBox, std::uint32_t>;

// Answers which drawing records may touch a given box without testing them all. The constructor
// cuts the record list into spans at each remapping record and stores the boxes, after which that
// data stays fixed. Query then works on one span at a time, taking all of it, scanning it or
// searching its tree. The trees are built lazily, once for all spans, behind a once flag that
// const callers on several threads share.
struct TEmfCullIndex::TTree {
  bgi::rtree<TBgValue, bgi::rstar<16>> Tree;
};

namespace {

// Runs shorter than this are searched box by box.
constexpr std::size_t kMinTreeSize = 64;

}  // namespace


TEmfCullIndex::TEmfCullIndex(const TEmfDisplayList& list) : FBoxOf(list.Ops().size(), kNone) {
  const std::vector<TEmfRecordBox> boxes = RecordBoxes(list);
  FBoxes.reserve(boxes.size());
  auto next = boxes.begin();
  TEmfCullSpan span;
  // Ends the current span before `end` and starts the next one there; a span without records is
  // dropped.
  const auto close = [&](std::uint32_t end) {
    span.Last = end;
    if (span.Last > span.First) FSpans.push_back(span);
    span = {};
    span.First = end;
  };
  for (std::uint32_t i = 0; i < list.Ops().size(); ++i) {
    // A record that remaps plays alone, between spans; it has no box.
    if (CullOf(list.Ops()[i].Type) == TEmfCull::Remaps) {
      // The first call ends the span before this record and the second gives the record its own: a
      // remap at 5 after a start at 0 yields [0, 5) and [5, 6).
      close(i), close(i + 1);
      continue;
    }
    // Boxes come in record order, so one iterator keeps pace with i; records without a box keep
    // kNone.
    if (next == boxes.end() || next->Op != i) continue;
    const TEmfBox& box = next->Box;
    FBoxOf[i] = std::uint32_t(FBoxes.size());
    FBoxes.push_back(box);
    span.Reach = std::max(span.Reach, next->Reach);
    span.PixelReach = std::max(span.PixelReach, next->PixelReach);
    // The first box is taken as it is, because merging with the default box would stretch the
    // bounds to the origin.
    span.Bounds = span.Bounds.Empty() ? box
                                      : TEmfBox{std::min(span.Bounds.Left, box.Left), std::min(span.Bounds.Top, box.Top),
                                                std::max(span.Bounds.Right, box.Right), std::max(span.Bounds.Bottom, box.Bottom)};
    ++next;
  }
  close(std::uint32_t(list.Ops().size()));
}

// Defined here, where TTree is complete, as the unique_ptr members need for deletion.
TEmfCullIndex::~TEmfCullIndex() = default;

void TEmfCullIndex::BuildTrees() const {
  // Each span gets a slot, and it stays null when the span has too few boxes for a tree.
  FTrees.resize(FSpans.size());
  for (std::size_t s = 0; s < FSpans.size(); ++s) {
    std::vector<TBgValue> values;
    for (std::uint32_t op = FSpans[s].First; op < FSpans[s].Last; ++op) {
      if (FBoxOf[op] == kNone) continue;
      const TEmfBox& b = FBoxes[FBoxOf[op]];
      values.emplace_back(TBgBox({b.Left, b.Top}, {b.Right, b.Bottom}), op);
    }
    if (values.size() < kMinTreeSize) continue;
    FTrees[s] = std::make_unique<TTree>(TTree{decltype(TTree::Tree)(values.begin(), values.end())});
  }
}

void TEmfCullIndex::Prepare() const {
  // Threads arriving during the build wait for it to end, so FTrees is complete once this returns.
  std::call_once(FTreesBuilt, [this] { BuildTrees(); });
}

void TEmfCullIndex::Query(std::size_t s, const TEmfBox& query, std::vector<std::uint32_t>& ops) const {
  ops.clear();
  if (s >= FSpans.size()) return;
  const TEmfCullSpan& span = FSpans[s];
  if (span.Bounds.Empty() || !query.Meets(span.Bounds)) return;
  // When the query covers the whole span, no box needs testing and no tree is needed.
  const bool all = query.Contains(span.Bounds);
  if (!all) Prepare();
  // The order of this test matters: when `all` is set, FTrees may be empty or still being built by
  // another thread, so it must not be read.
  if (all || !FTrees[s]) {
    for (std::uint32_t op = span.First; op < span.Last; ++op)
      if (FBoxOf[op] != kNone && (all || FBoxes[FBoxOf[op]].Meets(query))) ops.push_back(op);
    return;
  }
  const TBgBox q({query.Left, query.Top}, {query.Right, query.Bottom});
  FTrees[s]->Tree.query(bgi::intersects(q), boost::make_function_output_iterator([&](const TBgValue& v) { ops.push_back(v.second); }));
  // The tree reports matches in no useful order, while callers are promised record order.
  std::sort(ops.begin(), ops.end());
}

}  // namespace orvix::emf
