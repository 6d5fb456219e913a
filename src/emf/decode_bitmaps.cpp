// Decoders of bitmap transfers and gradient fills.

#include "emf/dib_decoder.h"
#include "emf/emf_records.h"
#include "emf/record_decoders.h"

#include <algorithm>
#include <climits>

namespace orvix::emf {

namespace {

// Stores the transfer; `dib` with no bitmap bytes means a source-less
// operation (a pattern or constant fill of the destination).
bool AddBlt(TDecode<TEmfBlt>& c, TEmfBlt& blt, const TDibLocation& where, bool dibSourceOrigin) {
  if (where.InfoSize != 0) {
    TEmfBitmap bitmap;
    if (!DecodeDib(c.Record, where, bitmap)) return false;
    // DIB records count the source y from the bottom of a bottom-up bitmap;
    // damaged ones can put it past int, where it misses the bitmap anyway.
    if (dibSourceOrigin && bitmap.BottomUp)
      blt.Source.Top = std::int32_t(std::clamp<std::int64_t>(
          std::int64_t(bitmap.Height) - blt.Source.Top - blt.Source.Bottom, INT32_MIN, INT32_MAX));
    blt.Bitmap = std::int32_t(c.List.Bitmaps.size());
    c.List.Bitmaps.push_back(std::move(bitmap));
  }
  c.Add(blt);
  return true;
}

// Reads the mask fields at `at` (origin, usage, where the DIB lies) and keeps
// the mask when it is a monochrome bitmap; false when the fields are cut off.
bool ReadMask(TDecode<TEmfBlt>& c, std::size_t at, TEmfBlt& blt) {
  const TRecordReader& r = c.Record;
  TDibLocation mask;
  mask.MonoAsIndex = true;
  if (!r.Point(at, blt.MaskOrigin) || !r.U32(at + 8, mask.Usage) || !r.U32(at + 12, mask.InfoOffset) ||
      !r.U32(at + 16, mask.InfoSize) || !r.U32(at + 20, mask.BitsOffset) || !r.U32(at + 24, mask.BitsSize))
    return false;
  TEmfBitmap bitmap;
  if (mask.InfoSize != 0 && DecodeDib(r, mask, bitmap) && bitmap.Monochrome) {
    blt.Mask = std::int32_t(c.List.Bitmaps.size());
    c.List.Bitmaps.push_back(std::move(bitmap));
  }
  return true;
}

bool ReadDest(const TRecordReader& r, TEmfRect& dest) {
  return r.I32(24, dest.Left) && r.I32(28, dest.Top) && r.I32(32, dest.Right) && r.I32(36, dest.Bottom);
}

}  // namespace

bool DecodeBitBlt(TDecode<TEmfBlt>& c) {
  const TRecordReader& r = c.Record;
  TEmfBlt blt;
  TDibLocation where;
  std::uint32_t op = 0;
  if (!ReadDest(r, blt.Dest) || !r.U32(40, op) || !r.I32(44, blt.Source.Left) || !r.I32(48, blt.Source.Top) ||
      !r.XForm(52, blt.SourceXForm) || !r.U32(76, blt.SourceBkColor) || !r.U32(80, where.Usage) ||
      !r.U32(84, where.InfoOffset) || !r.U32(88, where.InfoSize) || !r.U32(92, where.BitsOffset) ||
      !r.U32(96, where.BitsSize))
    return false;
  blt.Source.Right = blt.Dest.Right;
  blt.Source.Bottom = blt.Dest.Bottom;
  const bool sameSize = c.Type == rec::BitBlt || c.Type == rec::MaskBlt;
  if (!sameSize && !(r.I32(100, blt.Source.Right) && r.I32(104, blt.Source.Bottom))) return false;
  if (c.Type == rec::MaskBlt && !ReadMask(c, 100, blt)) return false;
  if (c.Type == rec::AlphaBlend) blt.BlendFunction = op;
  else if (c.Type == rec::TransparentBlt) blt.TransparentColor = op;
  else blt.Rop = op;
  if (c.Type == rec::AlphaBlend || c.Type == rec::TransparentBlt) blt.Rop = 0x00CC0020;
  return AddBlt(c, blt, where, false);
}

bool DecodePlgBlt(TDecode<TEmfBlt>& c) {
  const TRecordReader& r = c.Record;
  TEmfBlt blt;
  TDibLocation where;
  if (!r.Point(24, blt.Corners[0]) || !r.Point(32, blt.Corners[1]) || !r.Point(40, blt.Corners[2]) ||
      !r.Rect(48, blt.Source) || !r.XForm(64, blt.SourceXForm) || !r.U32(88, blt.SourceBkColor) ||
      !r.U32(92, where.Usage) || !r.U32(96, where.InfoOffset) || !r.U32(100, where.InfoSize) ||
      !r.U32(104, where.BitsOffset) || !r.U32(108, where.BitsSize) || !ReadMask(c, 112, blt))
    return false;
  if (where.InfoSize == 0) return true;  // without a source it draws nothing
  return AddBlt(c, blt, where, false);
}

// The fields STRETCHDIBITS and SETDIBITSTODEVICE share after the bounds:
// destination origin, source rectangle (origin and size) and the DIB's place.
bool ReadDibBltFields(const TRecordReader& r, TEmfBlt& blt, TDibLocation& where) {
  return r.I32(24, blt.Dest.Left) && r.I32(28, blt.Dest.Top) && r.I32(32, blt.Source.Left) &&
         r.I32(36, blt.Source.Top) && r.I32(40, blt.Source.Right) && r.I32(44, blt.Source.Bottom) &&
         r.U32(48, where.InfoOffset) && r.U32(52, where.InfoSize) && r.U32(56, where.BitsOffset) &&
         r.U32(60, where.BitsSize) && r.U32(64, where.Usage);
}

bool DecodeStretchDIBits(TDecode<TEmfBlt>& c) {
  const TRecordReader& r = c.Record;
  TEmfBlt blt;
  TDibLocation where;
  if (!ReadDibBltFields(r, blt, where) || !r.U32(68, blt.Rop) || !r.I32(72, blt.Dest.Right) ||
      !r.I32(76, blt.Dest.Bottom))
    return false;
  return AddBlt(c, blt, where, true);
}

bool DecodeSetDIBitsToDevice(TDecode<TEmfBlt>& c) {
  const TRecordReader& r = c.Record;
  TEmfBlt blt;
  TDibLocation where;
  if (!ReadDibBltFields(r, blt, where)) return false;
  // Copied pixel for pixel: the destination has the source's size.
  blt.Dest.Right = blt.Source.Right;
  blt.Dest.Bottom = blt.Source.Bottom;
  // The record may carry only a band of scan lines, starting at `start`
  // (from the bottom of a bottom-up bitmap, the top of a top-down one); the
  // source rectangle is then counted within the band.
  std::uint32_t start = 0, scans = 0;
  if (!r.U32(68, start) || !r.U32(72, scans) || start > (1u << 16)) return false;
  where.Rows = scans;
  blt.Source.Top = std::int32_t(std::max<std::int64_t>(std::int64_t(blt.Source.Top) - start, INT32_MIN));
  return AddBlt(c, blt, where, true);
}

bool DecodeGradientFill(TDecode<TEmfGradient>& c) {
  const TRecordReader& r = c.Record;
  std::uint32_t vertices = 0, groups = 0;
  TEmfGradient g;
  if (!r.U32(24, vertices) || !r.U32(28, groups) || !r.U32(32, g.Mode) || g.Mode > 2) return false;
  const std::size_t perGroup = g.Mode == 2 ? 3 : 2;
  if (!r.Has(36, vertices, 16)) return false;
  const std::size_t indexAt = 36 + std::size_t(vertices) * 16;
  if (!r.Has(indexAt, groups, perGroup * 4)) return false;
  g.Vertices.resize(vertices);
  for (std::uint32_t i = 0; i < vertices; ++i) {
    TEmfTriVertex& v = g.Vertices[i];
    std::size_t at = 36 + std::size_t(i) * 16;
    r.I32(at, v.X);
    r.I32(at + 4, v.Y);
    r.U16(at + 8, v.Red);
    r.U16(at + 10, v.Green);
    r.U16(at + 12, v.Blue);
    r.U16(at + 14, v.Alpha);
  }
  g.Indices.resize(groups * perGroup);
  for (std::size_t i = 0; i < g.Indices.size(); ++i) {
    r.U32(indexAt + i * 4, g.Indices[i]);
    if (g.Indices[i] >= vertices) return false;
  }
  c.Add(std::move(g));
  return true;
}

}  // namespace orvix::emf
