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

bool DecodeClipRegion(TDecode<TEmfClipRegionArgs>& c) {
  std::uint32_t size = 0;
  TEmfClipRegionArgs args;
  if (!c.Record.U32(8, size) || !c.Record.U32(12, args.Mode)) return false;
  // An empty region with RGN_COPY resets the clip to the whole picture.
  if (size != 0 && !ReadRegion(c.Record, 16, size, args.Region.emplace())) return false;
  c.Add(std::move(args));
  return true;
}

bool DecodePaintRegion(TDecode<TEmfPaintRegionArgs>& c) {
  const TRecordReader& r = c.Record;
  std::uint32_t size = 0;
  TEmfPaintRegionArgs args;
  std::size_t dataAt = 28;
  if (c.Type == rec::FillRgn || c.Type == rec::FrameRgn) {
    if (!r.U32(24, size) || !r.U32(28, args.Brush)) return false;
    dataAt = c.Type == rec::FrameRgn ? 40 : 32;
  } else if (!r.U32(24, size)) {
    return false;
  }
  if (!ReadRegion(r, dataAt, size, args.Region)) return false;
  c.Add(std::move(args));
  return true;
}

}  // namespace orvix::emf
