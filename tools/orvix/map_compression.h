#pragma once
// The packed map as one zlib stream (RFC 1950), compressed with libdeflate:
// several times faster than zlib at the same size, and read by any zlib inflater.

#include <cstdint>
#include <vector>

#include "document/map_viewer_data.h"

namespace orvix::tool {

// Level 1..12 as libdeflate counts. 6 is as small as zlib's 9 within 1 % in
// a half (real coordinates) to a seventeenth (regular synthetic shapes) of its
// time; libdeflate's own 9 is no smaller and slower, 12 gains 1 % for three to
// seven times the time (bench/tools).
std::vector<uint8_t> CompressMap(const TMapViewerData& document, int level = 6);

// The same, freeing the document's layers as soon as their bytes are
// written: packing a big map then never holds the layers, the written
// bytes and the compressed bytes at once.
std::vector<uint8_t> CompressMapAndClear(TMapViewerData& document, int level = 6);

}  // namespace orvix::tool
