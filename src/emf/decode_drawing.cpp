// Decoders of records with computed arguments: transforms, the miter limit
// and point arrays.

#include "emf/emf_records.h"
#include "emf/record_decoders.h"

#include <bit>

namespace orvix::emf {

namespace {

bool Is16Bit(std::uint32_t type) { return type >= rec::PolyBezier16 && type <= rec::PolyDraw16; }

// Appends `count` points stored at `offset` in 16- or 32-bit form; the caller
// has checked that they lie inside the record.
void AppendPoints(TEmfDisplayList& list, const TRecordReader& r, std::size_t offset, std::size_t count, bool narrow) {
  // With no points the offset may be the very end of the record, so no pointer is asked for.
  if (count == 0) return;
  const std::uint8_t* p = r.At(offset);
  if (narrow) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      std::int16_t xy[2];
      // Copied rather than cast, since the record bytes need not be aligned. The signed type keeps
      // negative coordinates: bytes FF FF become -1.
      std::memcpy(xy, p, 4);
      list.Points.push_back({xy[0], xy[1]});
    }
  } else {
    // The 32-bit form is copied as a block, which relies on a list point being exactly two 32-bit
    // integers, x first, with no padding.
    const std::size_t first = list.Points.size();
    list.Points.resize(first + count);
    std::memcpy(static_cast<void*>(list.Points.data() + first), p, count * 8);
  }
}

}  // namespace

bool DecodeNoArgs(TDecode<TEmfNoArgs>& c) {
  c.Add({});
  return true;
}

bool DecodeTransform(TDecode<TEmfWorldArgs>& c) {
  // The set mode stays for a record that carries only a matrix. A modify record has its mode at
  // 32, straight after the 24 bytes of matrix that start at 8.
  TEmfWorldArgs world{{}, gdi::MwtSet};
  if (!c.Record.XForm(8, world.XForm)) return false;
  if (c.Type == rec::ModifyWorldTransform && !c.Record.U32(32, world.Mode)) return false;
  c.Add(world);
  return true;
}

// For example, a raw 10 is below the threshold and converts to 10.0, while a raw 0x41200000 is
// above it and is reinterpreted, also giving 10.0.
bool DecodeMiterLimit(TDecode<TEmfMiterArgs>& c) {
  std::uint32_t raw = 0;
  if (!c.Record.U32(8, raw)) return false;
  // Stored as an integer by some writers and as a float by others; a float
  // of at least 1.0 has a bit pattern no sane integer limit reaches.
  c.Add({raw >= 0x3F800000u ? std::bit_cast<float>(raw) : float(raw)});
  return true;
}

bool DecodePoly(TDecode<TEmfPointSpan>& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t count = 0;
  // The count is checked against the record before anything is appended, so a false count can
  // neither grow the list nor leave half a polygon in it.
  if (!c.Record.U32(24, count) || !c.Record.Has(28, count, narrow ? 4 : 8)) return false;
  // Taken before appending, so that it is the index of this record's first point in the list
  // shared by all records.
  const std::uint32_t first = std::uint32_t(c.List.Points.size());
  AppendPoints(c.List, c.Record, 28, count, narrow);
  c.Add({first, count});
  return true;
}

// The part sizes start at 32 and the points follow them. With 2 parts of 3 and 4 narrow points,
// the sizes fill 32 to 39 and the 7 points fill 40 to 67.
bool DecodePolyPoly(TDecode<TEmfPolyPolyArgs>& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t polys = 0, total = 0;
  if (!c.Record.U32(24, polys) || !c.Record.U32(28, total) || !c.Record.Has(32, polys, 4)) return false;
  std::size_t pointsAt = 32 + std::size_t(polys) * 4;
  if (!c.Record.Has(pointsAt, total, narrow ? 4 : 8)) return false;
  // Summed in 64 bits so that wrapping cannot fake a match: sizes 0xFFFFFFFF and 8 would add up to
  // 7 in 32 bits.
  std::uint64_t sum = 0;
  for (std::uint32_t i = 0; i < polys; ++i) {
    std::uint32_t n = 0;
    c.Record.U32(32 + i * 4, n);
    sum += n;
  }
  // Equality guarantees that walking the parts by their sizes stays within the points appended for
  // this record.
  if (sum != total) return false;
  const TEmfPolyPolyArgs args{std::uint32_t(c.List.Points.size()), std::uint32_t(c.List.PartSizes.size()), polys};
  if (polys != 0) {
    c.List.PartSizes.resize(args.FirstSize + std::size_t(polys));
    std::memcpy(c.List.PartSizes.data() + args.FirstSize, c.Record.At(32), std::size_t(polys) * 4);
  }
  AppendPoints(c.List, c.Record, pointsAt, total, narrow);
  c.Add(args);
  return true;
}

bool DecodePolyDraw(TDecode<TEmfPolyDrawArgs>& c) {
  bool narrow = Is16Bit(c.Type);
  std::uint32_t count = 0;
  if (!c.Record.U32(24, count) || !c.Record.Has(28, count, narrow ? 4 : 8)) return false;
  // One type byte per point follows the points: 5 narrow points end at 28 + 20, so their types
  // fill 48 to 52.
  std::size_t typesAt = 28 + std::size_t(count) * (narrow ? 4 : 8);
  if (!c.Record.Has(typesAt, count)) return false;
  // Both start indexes are read before either array grows; afterwards they would point past this
  // record's data.
  const TEmfPolyDrawArgs args{std::uint32_t(c.List.Points.size()), std::uint32_t(c.List.PointTypes.size()), count};
  c.List.PointTypes.insert(c.List.PointTypes.end(), c.Record.At(typesAt), c.Record.At(typesAt) + count);
  AppendPoints(c.List, c.Record, 28, count, narrow);
  c.Add(args);
  return true;
}

}  // namespace orvix::emf
