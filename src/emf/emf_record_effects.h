#pragma once
// What each record does to the drawing state that is followed without
// drawing: the current position, the selected pen and font (through the
// object table), the text alignment, the miter limit, saved states and the
// path bracket. One function per argument family says it; the player's walk,
// the cull index's walk and the culled playback's pass-over all apply it, so
// that they never disagree on where a record leaves the position.

#include "emf/emf_display_list.h"
#include "emf/emf_record_args.h"

#include <cstdint>
#include <optional>

namespace orvix::emf {

// How a record leaves the current position.
enum class TEmfMove : std::uint8_t {
  None,  // kept: drawing records that take their points as given
  To,    // to TEmfStateChange::To
  Lost,  // somewhere only drawing finds (arcs, POLYDRAW): the player's step sets it
  Text,  // past the string when the alignment has TA_UPDATECP: the player's step sets it
};

// What a record does to the object table.
enum class TEmfObjectChange : std::uint8_t { None, Defines, Selects, Deletes };

enum class TEmfStackChange : std::uint8_t { None, Saves, Restores };
enum class TEmfPathChange : std::uint8_t { None, Begins, Ends };

struct TEmfStateChange {
  TEmfMove Move = TEmfMove::None;
  TEmfPoint To;
  TEmfObjectChange Object = TEmfObjectChange::None;
  std::uint32_t Handle = 0;       // the handle selected or deleted
  const TEmfObject* Defined = nullptr;  // the object defined, in the list
  std::optional<std::uint32_t> TextAlign;
  std::optional<float> MiterLimit;
  TEmfStackChange Stack = TEmfStackChange::None;
  std::int32_t RestoreLevel = 0;
  TEmfPathChange Path = TEmfPathChange::None;
};

// What `op` of `list` changes.
TEmfStateChange StateChange(const TEmfDisplayList& list, const TEmfOp& op);

}  // namespace orvix::emf
