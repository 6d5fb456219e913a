// Decoder of region records: FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN and
// EXTSELECTCLIPRGN. Region rectangles are in device units of the picture.

#include "emf/emf_records.h"
#include "emf/record_decoders.h"

namespace orvix::emf {

namespace {

// Reads RGNDATA (32-byte header, then rectangles) of `size` bytes at `at`.
bool ReadRegion(const TRecordReader& r, std::size_t at, std::uint32_t size, TEmfRegion& region) {
  std::uint32_t headerSize = 0, count = 0;
  if (size < 32 || !r.Has(at, size) || !r.U32(at, headerSize) || !r.U32(at + 8, count) || headerSize < 32 ||
      headerSize > size || !r.Rect(at + 16, region.Bounds))
    return false;
  if (count > (size - headerSize) / 16) return false;
  region.Rects.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) r.Rect(at + headerSize + i * 16, region.Rects[i]);
  return true;
}

}  // namespace

bool DecodeRegionRecord(TDecodeContext& c) {
  const TRecordReader& r = c.Record;
  TEmfRegion region;
  std::uint32_t size = 0, extra = 0;
  std::size_t dataAt = 0;
  switch (c.Type) {
    case rec::ExtSelectClipRgn:
      if (!r.U32(8, size) || !r.U32(12, extra)) return false;
      dataAt = 16;
      // An empty region with RGN_COPY resets the clip to the whole picture.
      if (size == 0) {
        c.List.Ops.push_back({c.Type, ~0u, extra});
        return true;
      }
      break;
    case rec::FillRgn:
    case rec::FrameRgn:
      if (!r.U32(24, size) || !r.U32(28, extra)) return false;  // extra: brush handle
      dataAt = c.Type == rec::FrameRgn ? 40 : 32;
      break;
    default:
      if (!r.U32(24, size)) return false;
      dataAt = 28;
      break;
  }
  if (!ReadRegion(r, dataAt, size, region)) return false;
  c.List.Ops.push_back({c.Type, std::uint32_t(c.List.Regions.size()), extra});
  c.List.Regions.push_back(std::move(region));
  return true;
}

}  // namespace orvix::emf
