#pragma once
// The record decoders, one function per family of records. Each checks its own
// counts against the record size and adds ops with their arguments to the
// display list; it returns false for a damaged record, which is then skipped.

#include "emf/emf_display_list.h"
#include "emf/record_reader.h"

#include <cstdint>
#include <cstring>

namespace orvix::emf {

// What a decoder works on: the record, its type and the list being built.
struct TDecodeContext {
  TEmfDisplayList& List;
  std::uint32_t Type;  // the record's own type
  const TRecordReader& Record;
  std::uint32_t Handles;  // size of the object table from the header
};

// A decoder's view for one family: it can add only arguments of that family,
// as ops of the type the record table stores the record as.
template <typename TArgs>
struct TDecode : TDecodeContext {
  std::uint32_t StoredAs;
  void Add(const TArgs& args) { List.Add(StoredAs, args); }
  void Add(TArgs&& args) { List.Add(StoredAs, std::move(args)); }
};

// Fixed-field families, read as they lie in the record after type and size.
template <typename TArgs>
bool DecodeFields(TDecode<TArgs>& c) {
  static_assert(kFixedFields<TArgs>, "a family read field for field holds only 32-bit fields");
  TArgs args;
  if (!c.Record.Has(8, sizeof(TArgs))) return false;
  std::memcpy(static_cast<void*>(&args), c.Record.At(8), sizeof(TArgs));
  c.Add(args);
  return true;
}

// Records with no arguments that still matter (SAVEDC, BEGINPATH, ...).
bool DecodeNoArgs(TDecode<TEmfNoArgs>& c);
bool DecodeTransform(TDecode<TEmfWorldArgs>& c);
bool DecodeMiterLimit(TDecode<TEmfMiterArgs>& c);
// Point arrays in their 16- and 32-bit forms.
bool DecodePoly(TDecode<TEmfPointSpan>& c);
bool DecodePolyPoly(TDecode<TEmfPolyPolyArgs>& c);
bool DecodePolyDraw(TDecode<TEmfPolyDrawArgs>& c);
// Objects.
bool DecodeCreatePen(TDecode<TEmfObject>& c);
bool DecodeExtCreatePen(TDecode<TEmfObject>& c);
bool DecodeCreateBrush(TDecode<TEmfObject>& c);
bool DecodePatternBrush(TDecode<TEmfObject>& c);
bool DecodeCreateFont(TDecode<TEmfObject>& c);
bool DecodeObjectHandle(TDecode<TEmfHandleArgs>& c);
// Text (EXTTEXTOUT and POLYTEXTOUT, either form), bitmaps, regions, gradients.
bool DecodeExtTextOut(TDecode<TEmfText>& c);
bool DecodePolyTextOut(TDecode<TEmfText>& c);
bool DecodeBitBlt(TDecode<TEmfBlt>& c);
bool DecodePlgBlt(TDecode<TEmfBlt>& c);
bool DecodeStretchDIBits(TDecode<TEmfBlt>& c);
bool DecodeSetDIBitsToDevice(TDecode<TEmfBlt>& c);
bool DecodePaintRegion(TDecode<TEmfPaintRegionArgs>& c);
bool DecodeClipRegion(TDecode<TEmfClipRegionArgs>& c);
bool DecodeGradientFill(TDecode<TEmfGradient>& c);

}  // namespace orvix::emf
