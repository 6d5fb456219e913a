#pragma once
// Decodes the device-independent bitmaps embedded in records into 32-bit
// pixels. Sizes are checked against the bytes present before anything is
// allocated.

#include "emf/emf_display_list.h"
#include "emf/record_reader.h"

#include <cstdint>

namespace orvix::emf {

// Where a record keeps its bitmap: header+colour table and pixel bits, as
// offsets from the record start, plus how the colour table is to be read.
struct TDibLocation {
  std::uint32_t InfoOffset = 0, InfoSize = 0, BitsOffset = 0, BitsSize = 0;
  std::uint32_t Usage = 0;  // DIB_RGB_COLORS 0, DIB_PAL_COLORS 1
  // 1-bit pixels decode to black (0) and white (1) whatever the colour table
  // says: monochrome brushes take their colours from the DC at use.
  bool MonoAsIndex = false;
  // Scan lines present when fewer than the header says (a band of a
  // SETDIBITSTODEVICE); 0 means all. The bitmap then has this many rows.
  std::uint32_t Rows = 0;
};

// Decodes 1-, 4-, 8-, 16-, 24- and 32-bit uncompressed (and bit-field)
// bitmaps and RLE4/RLE8, top-down or bottom-up. False when the bitmap is
// missing, unsupported or larger than its bytes allow.
bool DecodeDib(const TRecordReader& record, const TDibLocation& where, TEmfBitmap& out);

}  // namespace orvix::emf
