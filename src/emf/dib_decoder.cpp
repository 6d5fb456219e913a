// Bitmap decoding. Bottom-up bitmaps are flipped here so that the player
// always sees the top row first.

#include "emf/dib_decoder.h"

#include <bit>

namespace orvix::emf {

namespace {

// Turns a bitmap stored in a record into 32-bit pixels, with DecodeDib driving the helpers. It
// first reads the header into a TDibInfo, then settles the channel masks or the colour table, and
// only then sizes the output and hands it to DecodeRows or DecodeRle. The helpers that write
// pixels do few checks of their own on the header, so they depend on DecodeDib having vetted
// sides, bit count and byte counts beforehand. The fourth mask entry is a flag, not a mask: 1
// means 32-bit rows can be copied whole.
constexpr std::int32_t kMaxSide = 1 << 15;

// After ReadInfo, Height is never negative, since the sign has moved into TopDown. DecodeDib may
// then lower Height to the number of rows present.
struct TDibInfo {
  std::int32_t Width = 0, Height = 0;
  std::uint16_t BitCount = 0;
  std::uint32_t Compression = 0, ColorsUsed = 0, HeaderSize = 0;
  bool TopDown = false;
};

std::uint32_t Opaque(std::uint32_t bgrx) { return 0xFF000000u | (bgrx & 0x00FFFFFFu); }

// Extracts a channel with a bit mask and scales it to 8 bits.
std::uint32_t Channel(std::uint32_t v, std::uint32_t mask) {
  // An absent channel reads as 0; this also keeps max below from being zero and used as a divisor.
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  std::uint32_t c = (v & mask) >> shift;
  // Wide channels keep their top 8 bits, so 10-bit 1023 becomes 255. Taking them here also keeps
  // the shift below under 32 for a full mask.
  if (bits >= 8) return c >> (bits - 8);
  std::uint32_t max = (1u << bits) - 1;
  // Adding max / 2 rounds to nearest: for mask 0x7C00, a channel value of 16 gives (4080 + 15) /
  // 31 = 132, and 31 gives 255.
  return (c * 255 + max / 2) / max;
}

bool ReadInfo(const TRecordReader& r, std::size_t at, TDibInfo& info) {
  if (!r.U32(at, info.HeaderSize)) return false;
  // This short header has unsigned 16-bit sides and no compression or colour count, so those
  // fields stay 0: uncompressed, full colour table, bottom-up.
  if (info.HeaderSize == 12) {  // BITMAPCOREHEADER
    std::uint16_t w = 0, h = 0;
    if (!r.U16(at + 4, w) || !r.U16(at + 6, h) || !r.U16(at + 10, info.BitCount)) return false;
    info.Width = w;
    info.Height = h;
    return true;
  }
  if (info.HeaderSize < 40) return false;
  if (!r.I32(at + 4, info.Width) || !r.I32(at + 8, info.Height) || !r.U16(at + 14, info.BitCount) ||
      !r.U32(at + 16, info.Compression) || !r.U32(at + 32, info.ColorsUsed))
    return false;
  if (info.Height < 0) {
    // The lowest 32-bit value has no positive counterpart, so negating it would overflow.
    if (info.Height == INT32_MIN) return false;
    info.TopDown = true;
    info.Height = -info.Height;
  }
  return true;
}

// Reads the colour table into `palette`; DIB_PAL_COLORS tables hold palette
// indexes that a metafile cannot resolve, so they read as grey levels.
bool ReadPalette(const TRecordReader& r, std::size_t at, const TDibInfo& info, std::uint32_t usage,
                 std::uint32_t infoEnd, std::uint32_t* palette) {
  // The caller admits only 1, 4 or 8 bits here, so this is at most 256 and fits the caller's
  // array. A colour count in the header can lower it but not raise it.
  std::uint32_t entries = 1u << info.BitCount;
  if (info.ColorsUsed != 0 && info.ColorsUsed < entries) entries = info.ColorsUsed;
  std::size_t tableAt = at + info.HeaderSize;
  std::size_t unit = usage == 1 ? 2 : (info.HeaderSize == 12 ? 3 : 4);
  // Every index a pixel can hold gets opaque black first, so pixels that point past a short table
  // still read a defined colour.
  for (std::uint32_t i = 0; i < (1u << info.BitCount); ++i) palette[i] = 0xFF000000u;
  // The table may not run past the header block: with 10 bytes left and 4-byte entries, 2 are read
  // and the rest stay black.
  std::size_t available = tableAt < infoEnd ? (infoEnd - tableAt) / unit : 0;
  if (available < entries) entries = std::uint32_t(available);
  if (!r.Has(tableAt, entries, unit)) return false;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint8_t* p = r.At(tableAt + i * unit);
    if (usage == 1) {
      std::uint32_t g = p[0];
      palette[i] = 0xFF000000u | g << 16 | g << 8 | g;
    } else {
      palette[i] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
  }
  return true;
}

// Needs h full rows of `stride` bytes at `bits` and w * h pixels already allocated in `out`;
// DecodeDib ensures both.
void DecodeRows(const std::uint8_t* bits, std::size_t stride, const TDibInfo& info, const std::uint32_t* palette,
                const std::uint32_t* masks, TEmfBitmap& out) {
  const std::int32_t w = info.Width, h = info.Height;
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* row = bits + std::size_t(y) * stride;
    // For a bottom-up bitmap of 10 rows, stored row 0 lands in output row 9.
    std::uint32_t* dst = out.Pixels.data() + std::size_t(info.TopDown ? y : h - 1 - y) * std::size_t(w);
    switch (info.BitCount) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 takes byte 1 shifted right by 5.
        for (std::int32_t x = 0; x < w; ++x) dst[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (std::int32_t x = 0; x < w; ++x) dst[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
      case 8:
        for (std::int32_t x = 0; x < w; ++x) dst[x] = palette[row[x]];
        break;
      case 16:
        for (std::int32_t x = 0; x < w; ++x) {
          std::uint32_t v = std::uint32_t(row[2 * x]) | std::uint32_t(row[2 * x + 1]) << 8;
          dst[x] = 0xFF000000u | Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
        }
        break;
      case 24:
        for (std::int32_t x = 0; x < w; ++x) {
          const std::uint8_t* p = row + 3 * x;
          dst[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        }
        break;
      case 32:
        if (masks[3] == 1) {  // BI_RGB: BGRA bytes
          // The fourth byte is kept as it stands, unlike in the other cases, which force opaque
          // pixels. DecodeDib decides afterwards whether it was really alpha.
          std::memcpy(dst, row, std::size_t(w) * 4);
        } else {
          for (std::int32_t x = 0; x < w; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            dst[x] = 0xFF000000u | Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
          }
        }
        break;
    }
  }
}

// Run-length encoded 4- and 8-bit bitmaps; pixels not written stay transparent black.
void DecodeRle(std::span<const std::uint8_t> data, const TDibInfo& info, const std::uint32_t* palette,
               TEmfBitmap& out) {
  const bool four = info.BitCount == 4;
  // The runs and jumps can push the position far outside the picture, so it is held in 64 bits and
  // checked in put at each write.
  std::int64_t x = 0, y = 0;
  std::size_t i = 0;
  auto put = [&](std::uint32_t index) {
    if (x >= 0 && x < info.Width && y >= 0 && y < info.Height) {
      std::int64_t row = info.TopDown ? y : info.Height - 1 - y;
      // The mask keeps the index within the entries ReadPalette has filled, which for 4-bit
      // bitmaps is the first 16.
      out.Pixels[std::size_t(row * info.Width + x)] = palette[index & (four ? 15 : 255)];
    }
    // The position moves on even when the pixel was dropped, so a run crossing the right edge is
    // clipped and does not wrap.
    ++x;
  };
  while (i + 1 < data.size() && y < info.Height) {
    std::uint8_t n = data[i], v = data[i + 1];
    i += 2;
    if (n > 0) {
      // A 4-bit run alternates the two halves of the byte, high first: n = 3 with 0x1C writes 1,
      // 12, 1.
      for (int k = 0; k < n; ++k) put(four ? ((k & 1) ? v & 15 : v >> 4) : v);
    } else if (v == 0) {
      x = 0, ++y;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      // A jump moves right and onward in rows by the next two bytes; the pixels passed over are
      // not written.
      if (i + 1 >= data.size()) break;
      x += data[i], y += data[i + 1];
      i += 2;
    } else {
      // Here v is at least 3 and counts literal pixels. In 4-bit data 5 pixels take 3 bytes, and
      // the padding to an even length below moves i by 4.
      std::size_t bytes = four ? (v + 1) / 2 : v;
      if (i + bytes > data.size()) break;
      for (int k = 0; k < v; ++k) put(four ? ((k & 1) ? data[i + k / 2] & 15 : data[i + k / 2] >> 4) : data[i + k]);
      i += (bytes + 1) & ~std::size_t(1);
    }
  }
}

}  // namespace

// Each failing return comes before `out` is first written, so a rejected bitmap leaves it
// unchanged.
bool DecodeDib(const TRecordReader& r, const TDibLocation& where, TEmfBitmap& out) {
  if (where.InfoSize < 12 || !r.Has(where.InfoOffset, where.InfoSize)) return false;
  if (!r.Has(where.BitsOffset, where.BitsSize)) return false;
  TDibInfo info;
  if (!ReadInfo(r, where.InfoOffset, info)) return false;
  if (info.Width <= 0 || info.Height <= 0 || info.Width > kMaxSide || info.Height > kMaxSide) return false;
  // A band can only shrink the height, and doing so before the size checks means only the rows
  // present are required, allocated and flipped.
  if (where.Rows != 0) {
    if (where.Rows > std::uint32_t(info.Height)) return false;
    info.Height = std::int32_t(where.Rows);
  }
  const std::uint16_t bpp = info.BitCount;
  const std::uint32_t infoEnd = where.InfoOffset + where.InfoSize;  // Has() above rules out overflow
  std::uint32_t palette[256];
  // The defaults are the 5-5-5 layout used by uncompressed 16-bit pixels; the cases below replace
  // them where needed.
  std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
  bool rle = false;
  switch (info.Compression) {
    case 0:
      if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 1;
      break;
    case 1:
    case 2:
      rle = true;
      if (bpp != (info.Compression == 1 ? 8 : 4)) return false;
      break;
    case 3:
    case 6: {  // BI_BITFIELDS, BI_ALPHABITFIELDS: masks follow a 40-byte header
      if (bpp != 16 && bpp != 32) return false;
      std::size_t at = std::size_t(where.InfoOffset) + 40;  // inside V4/V5 headers, after a 40-byte one
      if (!r.U32(at, masks[0]) || !r.U32(at + 4, masks[1]) || !r.U32(at + 8, masks[2])) return false;
      // Bit fields that spell out the ordinary byte order take the same copying path as
      // uncompressed 32-bit pixels, including its alpha handling.
      if (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF && bpp == 32) masks[3] = 1;
      break;
    }
    default:
      return false;  // JPEG and PNG payloads are not drawn
  }
  // Must come before ReadPalette, which shifts by the bit count and fills an array of 256.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (bpp <= 8 && !ReadPalette(r, where.InfoOffset, info, where.Usage, infoEnd, palette)) return false;
  if (bpp == 1 && where.MonoAsIndex) palette[0] = 0xFF000000u, palette[1] = 0xFFFFFFFFu;
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 *
  // 4 = 16 bytes.
  const std::size_t stride = ((std::size_t(info.Width) * bpp + 31) / 32) * 4;
  if (!rle && stride * std::size_t(info.Height) > where.BitsSize) return false;
  // RLE output is bounded by what the runs can cover: 510 pixels per 2 bytes at most.
  if (rle && std::size_t(info.Width) * std::size_t(info.Height) > std::size_t(where.BitsSize) * 256 + 4096) return false;
  out.Width = info.Width;
  out.Height = info.Height;
  out.Monochrome = bpp == 1;
  out.BottomUp = !info.TopDown;
  // Taken after the override above, so these are the same two colours the pixels are decoded with.
  if (bpp == 1) out.Mono0 = palette[0], out.Mono1 = palette[1];
  out.Pixels.assign(std::size_t(info.Width) * std::size_t(info.Height), 0);
  if (rle) {
    DecodeRle(r.Slice(where.BitsOffset, where.BitsSize), info, palette, out);
    return true;
  }
  DecodeRows(r.At(where.BitsOffset), stride, info, palette, masks, out);
  // If the fourth byte is zero in every pixel it is treated as unused and all pixels are made
  // opaque; otherwise the whole picture would be fully transparent. One nonzero byte is enough to
  // keep them all as alpha.
  if (bpp == 32 && masks[3] == 1) {
    bool anyAlpha = false;
    for (std::uint32_t p : out.Pixels) anyAlpha |= (p >> 24) != 0;
    out.HasAlpha = anyAlpha;
    if (!anyAlpha)
      for (std::uint32_t& p : out.Pixels) p = Opaque(p);
  }
  return true;
}

}  // namespace orvix::emf
