#pragma once
// Where each drawing record of a picture can paint, in logical units, and a
// spatial index over those boxes for every run of records drawn under one
// mapping. Playback into part of the target asks it which drawing records
// meet that part and leaves the others out; state records always play.

#include "emf/emf_display_list.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvix::emf {

// Box in logical units, edges included.
struct TEmfBox {
  float Left = 0, Top = 0, Right = -1, Bottom = -1;
  bool Empty() const { return Right < Left || Bottom < Top; }
  bool Meets(const TEmfBox& b) const { return Left <= b.Right && b.Left <= Right && Top <= b.Bottom && b.Top <= Bottom; }
  bool Contains(const TEmfBox& b) const { return Left <= b.Left && b.Right <= Right && Top <= b.Top && b.Bottom <= Bottom; }
};

// Records [First, Last) played under one mapping. `Reach` is the largest
// distance, in the units the pen or font is scaled by, that a record paints
// beyond its points (half a pen, the extent of a string).
struct TEmfCullSpan {
  std::uint32_t First = 0, Last = 0;
  float Reach = 0;
  // Pixels a record paints beyond its box whatever the scale (the smallest
  // font size is one pixel).
  float PixelReach = 0;
  TEmfBox Bounds;  // of every cullable record in the span
};

class TEmfCullIndex {
 public:
  explicit TEmfCullIndex(const TEmfDisplayList& list);
  ~TEmfCullIndex();

  const std::vector<TEmfCullSpan>& Spans() const { return FSpans; }
  // Whether record `op` is a drawing record with known bounds; the others
  // always play.
  bool Cullable(std::uint32_t op) const { return op < FBoxOf.size() && FBoxOf[op] != kNone; }
  // The box of cullable record `op`.
  const TEmfBox& Box(std::uint32_t op) const { return FBoxes[FBoxOf[op]]; }
  // Whether the box of cullable record `op` meets `query`.
  bool Meets(std::uint32_t op, const TEmfBox& query) const { return FBoxes[FBoxOf[op]].Meets(query); }
  // Builds the spatial indexes now instead of on the first query that needs
  // them (safe from another thread while queries run).
  void Prepare() const;
  // The cullable records of span `span` whose box meets `query`, in record order.
  void Query(std::size_t span, const TEmfBox& query, std::vector<std::uint32_t>& ops) const;

 private:
  struct TTree;
  static constexpr std::uint32_t kNone = ~0u;
  void BuildTrees() const;

  std::vector<TEmfCullSpan> FSpans;
  std::vector<std::uint32_t> FBoxOf;  // per record: index into FBoxes, or kNone
  std::vector<TEmfBox> FBoxes;        // per cullable record, in record order
  // Trees are built on the first query that does not take a whole span.
  mutable std::once_flag FTreesBuilt;
  mutable std::vector<std::unique_ptr<TTree>> FTrees;
};

}  // namespace orvix::emf
