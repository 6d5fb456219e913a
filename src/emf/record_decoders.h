#pragma once
// The record decoders, one function per family of records. Each checks its own
// counts against the record size and appends to the display list; it returns
// false for a damaged record, which is then skipped.

#include "emf/emf_display_list.h"
#include "emf/record_reader.h"

#include <cstdint>

namespace orvix::emf {

// What a decoder works on: the record, its type and the list being built.
struct TDecodeContext {
  TEmfDisplayList& List;
  std::uint32_t Type;
  const TRecordReader& Record;
  std::uint32_t Handles;  // size of the object table from the header
};

using TRecordDecoder = bool (*)(TDecodeContext&);

// Fixed integer arguments (state setters, rectangles, arcs, clip rectangles).
bool DecodeFixedInts(TDecodeContext& c);
// Records with no arguments that still matter (SAVEDC, BEGINPATH, ...).
bool DecodeNoArgs(TDecodeContext& c);
bool DecodeTransform(TDecodeContext& c);
bool DecodeMiterLimit(TDecodeContext& c);
bool DecodeAngleArc(TDecodeContext& c);
// Point arrays in their 16- and 32-bit forms.
bool DecodePoly(TDecodeContext& c);
bool DecodePolyPoly(TDecodeContext& c);
bool DecodePolyDraw(TDecodeContext& c);
// Objects.
bool DecodeCreatePen(TDecodeContext& c);
bool DecodeExtCreatePen(TDecodeContext& c);
bool DecodeCreateBrush(TDecodeContext& c);
bool DecodePatternBrush(TDecodeContext& c);
bool DecodeCreateFont(TDecodeContext& c);
bool DecodeObjectHandle(TDecodeContext& c);
// Text (EXTTEXTOUT and POLYTEXTOUT, either form), bitmaps, regions, gradients.
bool DecodeExtTextOut(TDecodeContext& c);
bool DecodeBitBlt(TDecodeContext& c);
bool DecodeStretchDIBits(TDecodeContext& c);
bool DecodeSetDIBitsToDevice(TDecodeContext& c);
bool DecodeRegionRecord(TDecodeContext& c);
bool DecodeGradientFill(TDecodeContext& c);

}  // namespace orvix::emf
