#pragma once
// The decoded form of a picture: one small op per drawing record, whose
// arguments live in typed pools, one per family of records. Coordinates stay
// in the picture's logical units; the player maps them at play time.

#include "emf/emf_record_args.h"
#include "emf/emf_records.h"
#include "emf/emf_types.h"

#include <cassert>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

namespace orvix::emf {

// One decoded record: its EMR_* type (16-bit point records are stored as
// their 32-bit forms, EXTTEXTOUTA and POLYTEXTOUT as EXTTEXTOUTW) and the
// index of its arguments in the pool of its type's family.
struct TEmfOp {
  std::uint32_t Type = 0;
  std::uint32_t Index = 0;
};

// Whether ops of record type `type` keep their arguments in the family `TArgs`,
// as the record table says.
template <typename TArgs>
constexpr bool IsOfFamily(std::uint32_t type) {
  switch (type) {
#define ORVIX_EMF_RECORD(Name, TFamily, Decode, Step, Cull) \
  case rec::Name:                                           \
    return std::is_same_v<TArgs, TFamily>;
#include "emf/emf_record_list.h"
    default:
      return false;
  }
}

// Everything a picture draws, in record order. Ops are only added together
// with their arguments, so every op's index lies inside its pool.
class TEmfDisplayList {
 public:
  const std::vector<TEmfOp>& Ops() const { return FOps; }

  // The arguments of `op`, whose type belongs to the family `TArgs`.
  template <typename TArgs>
  const TArgs& Args(const TEmfOp& op) const {
    assert(IsOfFamily<TArgs>(op.Type));
    if constexpr (std::is_empty_v<TArgs>) {
      static constexpr TArgs kNone{};
      return kNone;
    } else {
      return Pool<TArgs>()[op.Index];
    }
  }
  template <typename TArgs>
  const std::vector<TArgs>& Pool() const {
    return std::get<std::vector<TArgs>>(FPools);
  }

  // Appends a record of `type` with its arguments. (Taken by reference: a
  // small struct passed by value is packed into registers through the stack,
  // which stalls the loads that follow on every record.)
  template <typename TArgs>
  void Add(std::uint32_t type, TArgs&& args) {
    using TFamily = std::remove_cvref_t<TArgs>;
    if constexpr (std::is_empty_v<TFamily>) {
      FOps.push_back({type, 0});
    } else {
      auto& pool = std::get<std::vector<TFamily>>(FPools);
      FOps.push_back({type, std::uint32_t(pool.size())});
      pool.push_back(std::forward<TArgs>(args));
    }
  }
  void ReserveOps(std::size_t count) { FOps.reserve(count); }
  template <typename TArgs>
  void Reserve(std::size_t count) {
    std::get<std::vector<TArgs>>(FPools).reserve(count);
  }

  // What the arguments refer to.
  std::vector<TEmfPoint> Points;
  std::vector<std::uint32_t> PartSizes;  // point counts of poly-poly figures
  std::vector<std::uint8_t> PointTypes;  // PT_* of POLYDRAW points
  std::vector<TEmfPen> Pens;
  std::vector<TEmfBrush> Brushes;
  std::vector<TEmfFont> Fonts;
  std::vector<TEmfBitmap> Bitmaps;

 private:
  template <typename... TArgs>
  using TPools = std::tuple<std::vector<TArgs>...>;

  std::vector<TEmfOp> FOps;
  // One pool per family with arguments.
  TPools<TEmfValueArgs, TEmfRestoreArgs, TEmfHandleArgs, TEmfPointArgs, TEmfRectArgs, TEmfRoundRectArgs, TEmfArcArgs,
         TEmfScaleArgs, TEmfPixelArgs, TEmfWorldArgs, TEmfMiterArgs, TEmfAngleArcArgs, TEmfPointSpan, TEmfPolyPolyArgs,
         TEmfPolyDrawArgs, TEmfObject, TEmfText, TEmfBlt, TEmfPaintRegionArgs, TEmfClipRegionArgs, TEmfGradient>
      FPools;
};

}  // namespace orvix::emf
