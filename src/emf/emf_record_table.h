#pragma once
// What the columns of the record table (emf_record_list.h) mean, and the
// argument family of each record type as a compile-time lookup.
//
//   ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull)
// - Name: the record type rec::Name, as it is stored in the display list.
// - TArgs: its argument family (emf_record_args.h), the pool its ops index.
// - Decode: `bool Decode(TDecode<TArgs>&)` (record_decoders.h); DecodeFields
//   reads a fixed-field family as it lies in the record.
// - Step: the TEmfPlayback member that plays one op. It takes the arguments,
//   or the record type and the arguments when it plays several types; a step
//   of a family without arguments takes the type or nothing.
// - Cull: how the cull index treats the record (TEmfCull).
//
//   ORVIX_EMF_RECORD_AS(Name, StoredAs, Decode)
// A record read into ops of StoredAs (and its family): 16-bit point records,
// EXTTEXTOUTA, POLYTEXTOUT. The player never sees its own type.

#include "emf/emf_display_list.h"
#include "emf/emf_record_args.h"
#include "emf/emf_records.h"

#include <cstdint>

namespace orvix::emf {

enum class TEmfCull : std::uint8_t {
  Plays,            // always plays: state records, and drawings whose reach is not followed
  Remaps,           // always plays and changes the mapping: ends a run of one mapping
  Pen,              // a drawing within the box of its arguments, widened by the pen
  PenFromPosition,  // as Pen, drawn from the current position
  Exact,            // a drawing within the box of its arguments, nothing around
  Text,             // a string: a box that holds it at the selected font
};

// The argument family of record type `Type`, for the types the display list holds.
template <std::uint32_t Type>
struct TRecordFamily;

#define ORVIX_EMF_RECORD(Name, TArgs, Decode, Step, Cull) \
  template <>                                             \
  struct TRecordFamily<rec::Name> {                       \
    using Type = TArgs;                                   \
  };
#include "emf/emf_record_list.h"

template <std::uint32_t Type>
using TRecordArgs = typename TRecordFamily<Type>::Type;

// The arguments of `op`, whose type is `Type`: code that knows the record type
// reads its family as the table gives it.
template <std::uint32_t Type>
const TRecordArgs<Type>& ArgsOf(const TEmfDisplayList& list, const TEmfOp& op) {
  return list.Args<TRecordArgs<Type>>(op);
}

}  // namespace orvix::emf
