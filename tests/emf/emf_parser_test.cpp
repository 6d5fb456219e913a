// The parser: header checks, the record walk on damaged input, and decoding
// of each record family into the display list.

#include "emf_test_bytes.h"

#include "emf/emf_errors.h"
#include "emf/emf_picture.h"
#include "emf/emf_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace orvix::emf {
namespace {

using test::TBytes;
using test::TEmfBuilder;

// Overwrites four bytes in place; the caller must keep at + 4 within the buffer.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(EmfHeaderTest, AcceptsValidHeaderAndReadsIt) {
  TEmfBuilder b;
  // Sets the left and right edges only; the other values expected below come from the builder's
  // defaults.
  b.Frame[0] = 100, b.Frame[2] = 20000;
  auto picture = TEmfPicture::Parse(b.Bytes());
  const TEmfHeader& h = picture->Header();
  EXPECT_EQ(h.Frame, (TEmfRect{100, 0, 20000, 10000}));
  EXPECT_EQ(h.DevicePixels, (TEmfSize{1000, 1000}));
  EXPECT_EQ(h.DeviceMillimeters, (TEmfSize{100, 100}));
  EXPECT_EQ(h.Handles, 8);
  EXPECT_FALSE(picture->Truncated());
}

TEST(EmfHeaderTest, RejectsWhatIsNotAValidHeader) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // The numbers are byte offsets into the header: 0 is the record type, 4 its size, 32 the frame's
  // right edge, 40 the signature, 72 the device width in pixels and 84 its height in millimetres.
  // Each entry spoils one thing in a picture that is otherwise valid.
  const Case cases[] = {
      {"wrong record type", [](auto& b) { Put32(b, 0, 2); }},
      {"wrong signature", [](auto& b) { Put32(b, 40, 0x20464D45); }},
      {"header size below minimum", [](auto& b) { Put32(b, 4, 84); }},
      {"header size not a multiple of 4", [](auto& b) { Put32(b, 4, 90); }},
      {"header larger than the data", [](auto& b) { Put32(b, 4, 4000); }},
      {"no device pixels", [](auto& b) { Put32(b, 72, 0); }},
      {"negative device millimetres", [](auto& b) { Put32(b, 84, std::uint32_t(-5)); }},
      {"inverted frame", [](auto& b) { Put32(b, 32, std::uint32_t(-1)); }},
      {"shorter than a header", [](auto& b) { b.resize(60); }},
      {"empty", [](auto& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = TEmfBuilder().Bytes();
    c.damage(bytes);
    EXPECT_THROW(TEmfPicture::Parse(bytes), EEmfFormatError);
    // The same input through the variant that does not throw: no picture, and a text saying why.
    const TEmfParseResult result = TEmfPicture::TryParse(bytes);
    EXPECT_EQ(result.Picture, nullptr);
    EXPECT_FALSE(result.Error.empty());
  }
}

TEST(EmfWalkTest, DamagedFramingEndsThePictureAndKeepsWhatCameBefore) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> tail;
  };
  // Each tail breaks one framing rule. The odd one states 10 bytes and supplies 12, so it fails on
  // the multiple of four and not for lack of data.
  TBytes tooLong, tooShort, odd, partial;
  tooLong.U32(rec::SaveDC).U32(4096);
  tooShort.U32(rec::SaveDC).U32(4);
  odd.U32(rec::SaveDC).U32(10).U32(0);
  partial.U32(rec::SaveDC);
  const Case cases[] = {
      {"size past the end", tooLong.Data()},
      {"size below a record header", tooShort.Data()},
      {"size not a multiple of 4", odd.Data()},
      {"record header cut off", partial.Data()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    b.Add(rec::SetMapMode, TBytes().U32(gdi::MmAnisotropic)).AddRaw(c.tail);
    auto picture = TEmfPicture::Parse(b.Bytes(false));
    // Broken framing leaves no way to find the next record, so the walk ends there. The picture is
    // still returned, marked as truncated, with the record before the damage in its list.
    EXPECT_TRUE(picture->Truncated());
    ASSERT_EQ(picture->List().Ops().size(), 1u);
    EXPECT_EQ(picture->List().Ops()[0].Type, rec::SetMapMode);
  }
}

TEST(EmfWalkTest, StopsAtTheEndRecordAndSkipsUnknownRecords) {
  TEmfBuilder b;
  // Type 117 is passed over by its size and leaves no entry in the list.
  b.Add(117, TBytes().U32(1)).Add(rec::SaveDC, TBytes());
  auto bytes = b.Bytes();
  TBytes after;
  // This record is well formed, so only the end record in front of it can keep it out of the list.
  // Bytes after the end do not count as truncation.
  after.U32(rec::SaveDC).U32(8);
  bytes.insert(bytes.end(), after.Data().begin(), after.Data().end());
  auto picture = TEmfPicture::Parse(bytes);
  ASSERT_EQ(picture->List().Ops().size(), 1u);
  EXPECT_EQ(picture->List().Ops()[0].Type, rec::SaveDC);
  EXPECT_FALSE(picture->Truncated());
}

TEST(EmfDecodeTest, SixteenAndThirtyTwoBitPointRecordsDecodeAlike) {
  TBytes narrow, wide;
  // The negative values check that 16-bit coordinates are widened with their sign: -32768 must not
  // turn into 32768.
  narrow.Ints({0, 0, 0, 0}).U32(3).I16(1).I16(-2).I16(300).I16(4).I16(-32768).I16(32767);
  wide.Ints({0, 0, 0, 0}).U32(3).Ints({1, -2, 300, 4, -32768, 32767});
  TEmfBuilder b;
  b.Add(rec::Polygon16, narrow).Add(rec::Polygon, wide);
  auto picture = TEmfPicture::Parse(b.Bytes());
  const TEmfDisplayList& list = picture->List();
  ASSERT_EQ(list.Ops().size(), 2u);
  for (const TEmfOp& op : list.Ops()) {
    // Both records are stored under the 32-bit type, so users of the list have one form to handle.
    EXPECT_EQ(op.Type, rec::Polygon);
    const TEmfPointSpan& span = list.Args<TEmfPointSpan>(op);
    ASSERT_EQ(span.Count, 3u);
    // Points is one array shared by the ops; a span finds its own points by First and Count.
    EXPECT_EQ(list.Points[span.First + 1], (TEmfPoint{300, 4}));
    EXPECT_EQ(list.Points[span.First + 2], (TEmfPoint{-32768, 32767}));
  }
}

TEST(EmfDisplayListTest, ArgumentsAreReadInTheFamilyOfTheirRecordOnly) {
  EXPECT_TRUE(IsOfFamily<TEmfPointSpan>(rec::Polygon));
  EXPECT_FALSE(IsOfFamily<TEmfRectArgs>(rec::Polygon));
  EXPECT_FALSE(IsOfFamily<TEmfPointSpan>(rec::Polygon16));  // stored as its 32-bit form
#ifndef NDEBUG
  // The check behind Args is an assertion, which exists only in builds without NDEBUG. The
  // expected text is part of the failed condition that it prints.
  TEmfDisplayList list;
  list.Add(rec::Polygon, TEmfPointSpan{});
  EXPECT_DEATH((void)list.Args<TEmfRectArgs>(list.Ops().front()), "IsOfFamily");
#endif
}

TEST(EmfDecodeTest, RecordsWhoseCountsDisagreeWithTheirSizeAreSkipped) {
  struct Case {
    const char* name;
    std::uint32_t type;
    TBytes payload;
  };
  std::vector<Case> cases;
  // The count says 1000 points, but the record holds one.
  cases.push_back({"point count past the record", rec::Polyline, TBytes().Ints({0, 0, 0, 0}).U32(1000).Ints({1, 2})});
  // At four bytes a point this count gives a size that does not fit in 32 bits.
  cases.push_back({"huge point count", rec::Polyline16, TBytes().Ints({0, 0, 0, 0}).U32(0xFFFFFFFF).Ints({1})});
  // The total says 4 points while the two polygons claim 2 + 3 = 5.
  cases.push_back({"poly counts not summing to the total", rec::PolyPolygon16,
                   TBytes().Ints({0, 0, 0, 0}).U32(2).U32(4).U32(2).U32(3).Ints({0, 0, 0, 0})});
  // 0x40000000 counts of four bytes make 0x100000000, which would wrap to 0 in 32 bits and look as
  // if it fitted.
  cases.push_back({"poly count array past the record", rec::PolyPolyline,
                   TBytes().Ints({0, 0, 0, 0}).U32(0x40000000).U32(0)});
  // The builder's header declares 8 handles and handle 0 is not available, which leaves 1 to 7 for
  // objects.
  cases.push_back({"pen handle beyond the table", rec::CreatePen, TBytes().U32(8).U32(0).Ints({1, 0}).U32(0)});
  cases.push_back({"handle zero", rec::CreateBrushIndirect, TBytes().U32(0).U32(0).U32(0).U32(0)});
  // The high bit marks a stock object, and 40 is not the number of one.
  cases.push_back({"unknown stock object", rec::SelectObject, TBytes().U32(0x80000000u | 40)});
  cases.push_back({"fixed arguments missing", rec::SetWindowExtEx, TBytes().U32(5)});
  // The 8-byte record header and 68 bytes of fields end at 76, just where the text is said to
  // start, so none of the 50 characters are there.
  cases.push_back({"text past the record", rec::ExtTextOutW,
                   TBytes().Ints({0, 0, 0, 0}).U32(1).F32(1).F32(1).Ints({0, 0}).U32(50).U32(76).U32(0)
                       .Ints({0, 0, 0, 0}).U32(0)});
  // One vertex is given, and the rectangle refers to vertices 0 and 5.
  cases.push_back({"gradient index past the vertices", rec::GradientFill,
                   TBytes().Ints({0, 0, 0, 0}).U32(1).U32(1).U32(0).Ints({0, 0}).U32(0).U32(0).U32(0).U32(5)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    // The SaveDC behind the bad record shows that damage inside a correctly framed record costs
    // only that record, and the walk goes on.
    b.Add(c.type, c.payload).Add(rec::SaveDC, TBytes());
    auto picture = TEmfPicture::Parse(b.Bytes());
    ASSERT_EQ(picture->List().Ops().size(), 1u);
    EXPECT_EQ(picture->List().Ops()[0].Type, rec::SaveDC);
    EXPECT_EQ(picture->RecordsDamaged(), 1u);
  }
}

TEST(EmfDecodeTest, ObjectsTextAndTransformsKeepTheirFields) {
  TBytes font;
  // Handle 3 first, then height, width, escapement, orientation and weight, and after these the
  // single-byte flags, of which the fourth is the character set.
  font.U32(3).Ints({-24, 0, 900, 900, 700}).U8(1).U8(0).U8(0).U8(204).U32(0);
  for (char16_t ch : std::u16string(u"Arial")) font.U16(ch);
  // The face name fills a field of 32 units whatever its length. The parser must cut it at the
  // first zero, so that 5 letters come back and not 32.
  for (int i = 5; i < 32; ++i) font.U16(0);
  TBytes ansi;  // "Привет" in Windows-1251, no dx array
  const std::uint8_t cyrillic[] = {0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2};
  ansi.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).Ints({10, 20}).U32(6).U32(76).U32(0).Ints({0, 0, 0, 0}).U32(0);
  for (std::uint8_t ch : cyrillic) ansi.U8(ch);
  // Six single-byte characters leave the record two bytes short of a multiple of four.
  ansi.Pad();
  TBytes wide;  // "Hi" with a dx array
  // The text starts at 76, and its two characters of two bytes each put the dx array at 80.
  wide.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).Ints({5, 6}).U32(2).U32(76).U32(gdi::EtoOpaque).Ints({1, 2, 3, 4})
      .U32(80).U16('H').U16('i').Ints({7, 9});
  TEmfBuilder b;
  b.Add(rec::ExtCreateFontIndirectW, font)
      .Add(rec::ExtTextOutA, ansi)
      .Add(rec::ExtTextOutW, wide)
      .Add(rec::ModifyWorldTransform, TBytes().F32(2).F32(0).F32(0).F32(3).F32(10).F32(20).U32(gdi::MwtLeftMultiply))
      .Add(rec::SetMiterLimit, TBytes().F32(4.5f))
      .Add(rec::SetMiterLimit, TBytes().U32(6));
  auto picture = TEmfPicture::Parse(b.Bytes());
  const TEmfDisplayList& list = picture->List();
  ASSERT_EQ(list.Ops().size(), 6u);
  ASSERT_EQ(list.Fonts.size(), 1u);
  const TEmfFont& f = list.Fonts[0];
  EXPECT_EQ(f.Height, -24);
  EXPECT_EQ(f.Escapement, 900);
  EXPECT_EQ(f.Weight, 700);
  EXPECT_TRUE(f.Italic);
  EXPECT_EQ(f.Charset, 204);
  EXPECT_EQ(f.FaceName, u"Arial");
  // The op itself carries only the handle; the font's fields are kept in the list's Fonts.
  EXPECT_EQ(list.Args<TEmfObject>(list.Ops()[0]).Handle, 3u);
  ASSERT_EQ(list.Pool<TEmfText>().size(), 2u);
  EXPECT_EQ(list.Pool<TEmfText>()[0].Text, u"Привет");
  EXPECT_EQ(list.Pool<TEmfText>()[0].Reference, (TEmfPoint{10, 20}));
  // A dx offset of 0 means that there is no array, not an array at the start of the record.
  EXPECT_TRUE(list.Pool<TEmfText>()[0].Dx.empty());
  EXPECT_EQ(list.Pool<TEmfText>()[1].Text, u"Hi");
  EXPECT_EQ(list.Pool<TEmfText>()[1].Dx, (std::vector<std::int32_t>{7, 9}));
  EXPECT_EQ(list.Pool<TEmfText>()[1].Rect, (TEmfRect{1, 2, 3, 4}));
  const TEmfWorldArgs& world = list.Args<TEmfWorldArgs>(list.Ops()[3]);
  EXPECT_EQ(world.Mode, gdi::MwtLeftMultiply);
  EXPECT_FLOAT_EQ(world.XForm.M22, 3);
  EXPECT_FLOAT_EQ(list.Args<TEmfMiterArgs>(list.Ops()[4]).Limit, 4.5f);
  // This record held the integer 6, whose bits read as a float would be almost zero. The decoder
  // has to recognise both ways of storing the limit.
  EXPECT_FLOAT_EQ(list.Args<TEmfMiterArgs>(list.Ops()[5]).Limit, 6);
}

TEST(EmfDecodeTest, PolyTextOutGivesOneTextPerString) {
  // Two EMRTEXTs (40 bytes each) after the 40-byte head; strings at 120 and 124.
  TBytes r;
  r.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).U32(2);
  // The head and two descriptions make 40 + 2 * 40 = 120, the offset of the first string. Its two
  // characters take four bytes, so the second starts at 124.
  r.Ints({1, 2}).U32(2).U32(120).U32(0).Ints({0, 0, 0, 0}).U32(0);
  r.Ints({3, 4}).U32(1).U32(124).U32(0).Ints({0, 0, 0, 0}).U32(0);
  // The last zero only fills the record up to a multiple of four and belongs to neither string.
  r.U16('a').U16('b').U16(u'ж').U16(0);
  TEmfBuilder b;
  b.Add(rec::PolyTextOutW, r);
  auto picture = TEmfPicture::Parse(b.Bytes());
  const TEmfDisplayList& list = picture->List();
  ASSERT_EQ(list.Pool<TEmfText>().size(), 2u);
  EXPECT_EQ(list.Pool<TEmfText>()[0].Text, u"ab");
  EXPECT_EQ(list.Pool<TEmfText>()[1].Text, u"ж");
  EXPECT_EQ(list.Pool<TEmfText>()[1].Reference, (TEmfPoint{3, 4}));
  // Two texts from one record, with nothing counted as damaged.
  EXPECT_EQ(picture->RecordsDamaged(), 0u);
}

}  // namespace
}  // namespace orvix::emf

namespace orvix::emf {
namespace {

TEST(EmfSamplesTest, PicturesOfOtherProgramsParseToTheirEnd) {
  namespace fs = std::filesystem;
  int parsed = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ORVIX_SOURCE_DIR) / "tests/emf/data")) {
    if (entry.path().extension() != ".emf") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto picture = TEmfPicture::Parse(bytes);
    // Truncated covers the framing and RecordsDamaged the contents, so both are needed to say that
    // a sample was understood to its end.
    EXPECT_FALSE(picture->Truncated());
    EXPECT_FALSE(picture->List().Ops().empty());
    EXPECT_EQ(picture->RecordsDamaged(), 0u);
    ++parsed;
  }
  // The count makes the test fail when samples go missing, where the loop alone would pass on an
  // empty directory. Adding or removing an .emf file means changing this number.
  EXPECT_EQ(parsed, 14);
}

}  // namespace
}  // namespace orvix::emf
