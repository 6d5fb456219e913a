// Bitmaps inside records: every bit depth in both row orders, run-length
// encoding, and bitmaps whose sizes their bytes cannot back.

#include "emf_test_bytes.h"

#include "emf/emf_picture.h"
#include "emf/emf_records.h"

#include <gtest/gtest.h>

namespace orvix::emf {
namespace {

using test::TBytes;
using test::TEmfBuilder;

// Decoded pixels are 0xAARRGGBB, here fully opaque.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                        kBlack = 0xFF000000;

// A STRETCHDIBITS record around a bitmap header, colour table and bits.
TBytes StretchDIBits(const TBytes& info, const TBytes& bits, std::int32_t ySrc = 0) {
  TBytes r;
  r.Ints({0, 0, 0, 0}).Ints({0, 0, 0, ySrc, 2, 1});
  r.U32(80).U32(std::uint32_t(info.Size())).U32(std::uint32_t(80 + info.Size())).U32(std::uint32_t(bits.Size()));
  r.U32(0).U32(0x00CC0020).Ints({2, 2});
  for (std::uint8_t b : info.Data()) r.U8(b);
  for (std::uint8_t b : bits.Data()) r.U8(b);
  return r.Pad();
}

TBytes InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bpp, std::uint32_t compression,
                  const std::vector<std::uint32_t>& palette) {
  TBytes h;
  h.U32(40).I32(width).I32(height).U16(1).U16(bpp).U32(compression).U32(0).U32(0).U32(0);
  h.U32(std::uint32_t(palette.size())).U32(0);
  // Palette entries are stored as blue, green, red and a zero byte, so 0xFF0000 becomes 0, 0, 255,
  // 0.
  for (std::uint32_t c : palette) h.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF).U8(0);
  return h;
}

// The returned list belongs to the picture, so the caller has to hold on to keep for as long as it
// uses the reference.
const TEmfDisplayList& ParseOne(const TBytes& record, std::shared_ptr<const TEmfPicture>& keep) {
  TEmfBuilder b;
  b.Add(rec::StretchDIBits, record);
  keep = TEmfPicture::Parse(b.Bytes());
  return keep->List();
}

TEST(DibDecoderTest, DecodesEveryBitDepthInBothRowOrders) {
  // 2 x 2 pixels: top row red, green; bottom row blue, white (1-bit: white,
  // black / black, white). Rows are given top first and padded to 4 bytes.
  struct Case {
    const char* name;
    std::uint16_t bpp;
    std::uint32_t compression;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> top, bottom;
    std::vector<std::uint32_t> expected;
  };
  const std::vector<std::uint32_t> rgbw = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const std::vector<std::uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  // Pixels fill a byte from its high bits: 0x80 in 1-bit gives indexes 1, 0 and 0x01 in 4-bit
  // gives 0, 1. Wider pixels are little-endian, so 0x00, 0x7C is 0x7C00, the five red bits, which
  // widen from 31 to 255. In the 32-bit case the fourth byte is 0, yet the pixels must come out
  // opaque.
  const Case cases[] = {
      {"1-bit", 1, 0, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0}, {0x40, 0, 0, 0}, {kWhite, kBlack, kBlack, kWhite}},
      {"4-bit", 4, 0, rgbw, {0x01, 0, 0, 0}, {0x23, 0, 0, 0}, colours},
      {"8-bit", 8, 0, rgbw, {0, 1, 0, 0}, {2, 3, 0, 0}, colours},
      {"16-bit 5-5-5", 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03}, {0x1F, 0x00, 0xFF, 0x7F}, colours},
      {"24-bit", 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}, colours},
      {"32-bit", 32, 0, {}, {0, 0, 255, 0, 0, 255, 0, 0}, {255, 0, 0, 0, 255, 255, 255, 0}, colours},
  };
  for (const Case& c : cases) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (topDown ? " top-down" : " bottom-up"));
      // A negative height marks a bitmap whose top row is stored first.
      const TBytes info = InfoHeader(2, topDown ? -2 : 2, c.bpp, c.compression, c.palette);
      TBytes bits;
      // The row that comes first in the file depends on the order, but the expected pixels do not:
      // they are top row first in both cases, and BottomUp alone remembers the difference.
      for (std::uint8_t v : topDown ? c.top : c.bottom) bits.U8(v);
      for (std::uint8_t v : topDown ? c.bottom : c.top) bits.U8(v);
      std::shared_ptr<const TEmfPicture> keep;
      const TEmfDisplayList& list = ParseOne(StretchDIBits(info, bits), keep);
      ASSERT_EQ(list.Bitmaps.size(), 1u);
      EXPECT_EQ(list.Bitmaps[0].Pixels, c.expected);
      EXPECT_EQ(list.Bitmaps[0].BottomUp, !topDown);
    }
  }
}

TEST(DibDecoderTest, SourceRowsOfBottomUpBitmapsCountFromTheBottom) {
  TBytes bits;
  // Two rows of one 24-bit pixel: 3 bytes each, padded to 4.
  bits.U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
  for (bool topDown : {false, true}) {
    std::shared_ptr<const TEmfPicture> keep;
    const TEmfDisplayList& list = ParseOne(StretchDIBits(InfoHeader(1, topDown ? -2 : 2, 24, 0, {}), bits, 0), keep);
    ASSERT_EQ(list.Pool<TEmfBlt>().size(), 1u);
    // One source row at y 0: the bottom row of a bottom-up bitmap is row 1 from the top.
    EXPECT_EQ(list.Pool<TEmfBlt>()[0].Source.Top, topDown ? 0 : 1);
  }
}

TEST(DibDecoderTest, DecodesRunLengthEncodedBitmaps) {
  // 4 x 2, RLE8: bottom row two runs, end of line, top row absolute run of 4, end of bitmap.
  TBytes bits;
  // The pairs 2,0 and 2,1 repeat red and green twice each; 0,0 ends the line; 0,4 announces four
  // literal indexes, 2 3 2 3; 0,1 ends the bitmap. The first line decoded is the bottom one, so
  // red and green end up last in Pixels.
  bits.U8(2).U8(0).U8(2).U8(1).U8(0).U8(0).U8(0).U8(4).U8(2).U8(3).U8(2).U8(3).U8(0).U8(1);
  bits.Pad();
  std::shared_ptr<const TEmfPicture> keep;
  const TEmfDisplayList& list =
      ParseOne(StretchDIBits(InfoHeader(4, 2, 8, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}), bits), keep);
  ASSERT_EQ(list.Bitmaps.size(), 1u);
  EXPECT_EQ(list.Bitmaps[0].Pixels,
            (std::vector<std::uint32_t>{kBlue, kWhite, kBlue, kWhite, kRed, kRed, kGreen, kGreen}));
}

TEST(DibDecoderTest, RejectsBitmapsTheirBytesCannotHold) {
  struct Case {
    const char* name;
    TBytes info;
    std::size_t bitBytes;
  };
  // The claimed size must be weighed against the bytes before memory is set aside. The first case
  // needs 4 rows of 12 bytes and has 36. The 1-bit case needs 3752 bytes for each of 30000 rows
  // and has 64. Run-length data has no fixed size, so 900 million pixels out of 8 bytes has to be
  // refused on other grounds.
  const Case cases[] = {
      {"last row missing", InfoHeader(4, 4, 24, 0, {}), 3 * 12},
      {"huge 1-bit bitmap with a few bytes", InfoHeader(30000, 30000, 1, 0, {0, 0xFFFFFF}), 64},
      {"huge run-length bitmap", InfoHeader(30000, 30000, 8, 1, {0}), 8},
      {"width beyond the limit", InfoHeader(1 << 20, 1, 32, 0, {}), 64},
      {"unsupported depth", InfoHeader(2, 2, 7, 0, {}), 64},
      {"embedded PNG", InfoHeader(2, 2, 0, 5, {}), 64},
      {"zero height", InfoHeader(2, 0, 24, 0, {}), 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBytes bits;
    for (std::size_t i = 0; i < c.bitBytes; ++i) bits.U8(0);
    std::shared_ptr<const TEmfPicture> keep;
    // A bitmap that is refused takes its drawing record with it, so the list stays empty.
    EXPECT_TRUE(ParseOne(StretchDIBits(c.info, bits), keep).Ops().empty());
  }
}

}  // namespace
}  // namespace orvix::emf
