// The writer's output read back field by field, independently of the parser.

#include "emf/writer/emf_writer.h"
#include "emf/writer/flat_to_picture.h"
#include "emf/label_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orvix::emf {
namespace {

// One record of a written file.
struct Record {
  std::uint32_t type;
  // Counted from the start of the file, so a field that lies n bytes into the record is read at
  // offset + n.
  std::size_t offset;
  // Includes the eight bytes of type and size, so offset + size is where the next record starts.
  std::uint32_t size;
};

// Copies the bytes because a vector of bytes promises no alignment for a wider read. The value
// comes out in host byte order, which matches EMF on a little-endian host. There is no bounds
// check: the caller must know that four bytes exist at `at`.
std::uint32_t U32(const std::vector<std::uint8_t>& f, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}
std::int32_t I32(const std::vector<std::uint8_t>& f, std::size_t at) { return std::int32_t(U32(f, at)); }
std::int16_t I16(const std::vector<std::uint8_t>& f, std::size_t at) {
  std::int16_t v;
  std::memcpy(&v, f.data() + at, 2);
  return v;
}

// Splits the file into records by following each size field from offset 0. The tests take their
// record offsets from here, so the size rules of the format are checked on every walk.
std::vector<Record> Walk(const std::vector<std::uint8_t>& f) {
  std::vector<Record> records;
  for (std::size_t at = 0; at + 8 <= f.size();) {
    const Record r{U32(f, at), at, U32(f, at + 4)};
    EXPECT_GE(r.size, 8u);
    EXPECT_EQ(r.size % 4, 0u);
    EXPECT_LE(at + r.size, f.size());
    // The EXPECTs above report a bad size but do not stop the loop. Without this break a size of 0
    // would loop for ever, and a size past the end would hand out records whose fields cannot be
    // read.
    if (r.size < 8 || r.size % 4 || at + r.size > f.size()) break;
    records.push_back(r);
    at += r.size;
  }
  return records;
}

// Keeps the file order, so index 0 is the first record of that type written. The records are
// copied, so the result outlives a temporary list such as the one `Walk(f)` returns.
std::vector<Record> OfType(const std::vector<Record>& all, std::uint32_t type) {
  std::vector<Record> out;
  for (const Record& r : all)
    if (r.type == type) out.push_back(r);
  return out;
}

// Only the logical size is set; the device keeps its defaults, which the header test relies on for
// its pixel and millimetre figures.
TEmfPictureSetup PictureSetup(std::int32_t w = 1000, std::int32_t h = 500) {
  TEmfPictureSetup s;
  s.LogicalWidth = w;
  s.LogicalHeight = h;
  return s;
}

TEST(EmfWriterTest, HeaderDescribesTheWholeFile) {
  TEmfWriter w(PictureSetup(30000, 15000));
  const auto pen = w.CreatePen(TEmfPenStyle::Solid, 10, {255, 0, 0});
  const auto brush = w.CreateSolidBrush({0, 128, 0});
  w.SelectObject(pen);
  w.SelectObject(brush);
  w.PolyPolygon({{{0, 0}, {30000, 0}, {30000, 15000}}});
  w.DeleteObject(brush);
  // Taken before Finish and compared below with the records of the finished file, so the count
  // must already include the closing EOF record.
  const std::uint32_t counted = w.RecordCount();
  const std::vector<std::uint8_t> f = w.Finish();
  const std::vector<Record> records = Walk(f);

  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().type, 1u);
  EXPECT_EQ(U32(f, 40), 0x464D4520u);                      // " EMF"
  EXPECT_EQ(U32(f, 44), 0x10000u);                         // version
  EXPECT_EQ(U32(f, 48), f.size());                         // nBytes
  EXPECT_EQ(U32(f, 52), records.size());                   // nRecords
  EXPECT_EQ(counted, records.size());
  // The count is the low 16 bits of this word, hence the mask. Deleting the brush does not lower
  // it, because it gives the size of the table a player must allocate.
  EXPECT_EQ(U32(f, 56) & 0xFFFF, 3u);                      // nHandles: slot 0 and two objects
  // 2:1 logical aspect fitted into the default 1920 x 1080 px, 508 x 286 mm device.
  EXPECT_EQ(I32(f, 72), 1920);
  EXPECT_EQ(I32(f, 76), 1080);
  EXPECT_EQ(I32(f, 80), 508);
  EXPECT_EQ(I32(f, 84), 286);
  EXPECT_EQ(I32(f, 100), 508000);                          // micrometres
  EXPECT_EQ(I32(f, 24), 0);
  EXPECT_EQ(I32(f, 32), 50800);                            // frame: 1920 px = 508 mm
  EXPECT_EQ(I32(f, 36), 25422);                            // 960 px at 286 mm / 1080 px
  EXPECT_EQ(I32(f, 8), 0);                                 // bounds: what the triangle covers
  // Bounds are inclusive device pixels. 30000 logical units over 1920 pixels is 15.625 units a
  // pixel, so the right edge at 30000 would be pixel 1920 and is held to the last one, 1919;
  // likewise 959 at the bottom.
  EXPECT_EQ(I32(f, 16), 1919);
  EXPECT_EQ(I32(f, 20), 959);
  // Description: offset and length inside the header record.
  EXPECT_GT(U32(f, 60), 0u);
  // Offset 60 holds the length in UTF-16 characters, hence the factor of two, and offset 64 the
  // start of the text.
  EXPECT_LE(U32(f, 64) + 2 * U32(f, 60), records.front().size);

  const Record& eof = records.back();
  EXPECT_EQ(eof.type, 14u);
  EXPECT_EQ(eof.size, 20u);
  // The EOF record repeats its own size in its last four bytes, so a reader can find its start
  // from the end of the file.
  EXPECT_EQ(U32(f, eof.offset + 16), 20u);                 // nSizeLast

  const auto viewport = OfType(records, 11);
  ASSERT_EQ(viewport.size(), 1u);
  EXPECT_EQ(I32(f, viewport[0].offset + 8), 1920);
  // The viewport is 960 high, not the device's 1080: with the 30000 x 15000 window below, this
  // gives the same scale on both axes.
  EXPECT_EQ(I32(f, viewport[0].offset + 12), 960);
  const auto window = OfType(records, 9);
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(I32(f, window[0].offset + 8), 30000);
  EXPECT_EQ(I32(f, window[0].offset + 12), 15000);
}

TEST(EmfWriterTest, EmptyPictureHasEmptyBounds) {
  TEmfWriter w(PictureSetup());
  const auto f = w.Finish();
  EXPECT_EQ(I32(f, 8), 0);
  // The right edge lies left of the left edge, which marks the rectangle as empty; 0 would mean
  // one covered pixel, since bounds are inclusive.
  EXPECT_EQ(I32(f, 16), -1);
  // Slot 0 is reserved and counts even when no object was created.
  EXPECT_EQ(U32(f, 56) & 0xFFFF, 1u);
  EXPECT_EQ(Walk(f).back().type, 14u);
}

TEST(EmfWriterTest, HandlesAreReusedLowestFirstAndCheckedOnUse) {
  TEmfWriter w(PictureSetup());
  const auto a = w.CreateSolidBrush({1, 2, 3});
  const auto b = w.CreateSolidBrush({4, 5, 6});
  const auto c = w.CreatePen(TEmfPenStyle::Dash, 0, {});
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 3u);
  w.DeleteObject(b);
  // Slot 2 was freed by deleting `b`, so the font takes it instead of opening slot 4.
  EXPECT_EQ(w.CreateFont({}), 2u);
  // Stock objects need no creation and can be selected at once, but the check below shows that
  // they cannot be deleted.
  w.SelectObject(stock::kNullPen);
  EXPECT_THROW(w.SelectObject(7), std::invalid_argument);
  EXPECT_THROW(w.DeleteObject(stock::kNullBrush), std::invalid_argument);
  w.DeleteObject(a);
  // `a` is a free slot by now, so both a second deletion and a selection must be refused, although
  // the number was valid earlier.
  EXPECT_THROW(w.DeleteObject(a), std::invalid_argument);
  EXPECT_THROW(w.SelectObject(a), std::invalid_argument);
  const auto f = w.Finish();
  // Four objects were created in all, but the font reused a slot, so the highest count is slot 0
  // plus three.
  EXPECT_EQ(U32(f, 56) & 0xFFFF, 4u);  // the table never held more than three objects
}

// One coordinate outside -32768..32767 forces the 32-bit form for the whole record. Each case puts
// its extreme point among small ones and expects all three kinds of record to switch together.
TEST(EmfWriterTest, PolyRecordsChooseSixteenBitsOnlyWhenEveryCoordinateFits) {
  struct Case {
    std::int32_t x;
    std::int32_t y;
    bool small;
  };
  const Case cases[] = {{32767, 0, true}, {-32768, 5, true}, {32768, 0, false}, {0, -32769, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TEmfWriter w(PictureSetup());
    w.PolyPolygon({{{0, 0}, {10, 0}, {c.x, c.y}}, {{1, 1}, {2, 2}}});
    w.Polyline({{0, 0}, {c.x, c.y}});
    w.PolyPolyline({{{0, 0}, {c.x, c.y}}, {{3, 3}, {4, 4}, {5, 5}}});
    const auto f = w.Finish();
    const auto records = Walk(f);
    // Each pair is the 16-bit record type, then its 32-bit counterpart. Walking by type also shows
    // that the other form was not written, as each list must hold exactly one record.
    const auto polygons = OfType(records, c.small ? 91 : 8);
    const auto lines = OfType(records, c.small ? 87 : 4);
    const auto polylines = OfType(records, c.small ? 90 : 7);
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(polylines.size(), 1u);
    const std::size_t pointSize = c.small ? 4 : 8;

    // POLYPOLYGON: bounds, nPolys, cpts, counts, points.
    const Record& pg = polygons[0];
    EXPECT_EQ(U32(f, pg.offset + 24), 2u);
    EXPECT_EQ(U32(f, pg.offset + 28), 5u);
    EXPECT_EQ(U32(f, pg.offset + 32), 3u);
    EXPECT_EQ(U32(f, pg.offset + 36), 2u);
    // The fixed part is 40 bytes: 8 of type and size, 16 of bounds, 4 + 4 of totals and two 4-byte
    // counts. Five points make it 60 bytes in the small form and 80 in the large one.
    EXPECT_EQ(pg.size, (40 + 5 * pointSize + 3) / 4 * 4);
    // Skips the counts and the first two points of the first ring, to land on the case's own
    // point.
    const std::size_t third = pg.offset + 40 + 2 * pointSize;
    // Both branches widen to 32 bits, so a negative 16-bit value such as -32768 keeps its sign in
    // the comparison.
    EXPECT_EQ(c.small ? I16(f, third) : I32(f, third), c.x);
    EXPECT_EQ(c.small ? I16(f, third + 2) : I32(f, third + 4), c.y);

    // POLYLINE: bounds, cpts, points.
    EXPECT_EQ(U32(f, lines[0].offset + 24), 2u);
    EXPECT_EQ(lines[0].size, 28 + 2 * pointSize);
    // POLYPOLYLINE: bounds, nPolys, cpts, counts, points.
    EXPECT_EQ(U32(f, polylines[0].offset + 24), 2u);
    EXPECT_EQ(U32(f, polylines[0].offset + 28), 5u);
    EXPECT_EQ(polylines[0].size, 40 + 5 * pointSize);
  }
}

TEST(EmfWriterTest, PartsTooShortToDrawAreDropped) {
  TEmfWriter w(PictureSetup());
  // The one-point ring and the empty one are left out, while the triangle beside them survives;
  // the counts at the end must be those of what remains, one ring of three points.
  w.PolyPolygon({{{1, 1}}, {}, {{0, 0}, {5, 0}, {5, 5}}});
  // Nothing drawable is left here or in the three calls below, so no record at all may appear, not
  // even one with zero counts.
  w.PolyPolygon({{{1, 1}}});
  w.Polyline({{4, 4}});
  w.PolyPolyline({});
  w.TextOut({1, 1}, u"");
  const auto f = w.Finish();
  const auto records = Walk(f);
  EXPECT_EQ(records.size(), 9u);  // header, 6 set-up records, one polygon, EOF
  const auto polygons = OfType(records, 91);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(U32(f, polygons[0].offset + 24), 1u);
  EXPECT_EQ(U32(f, polygons[0].offset + 28), 3u);
}

// Checks which record type each pen gets, as well as its fields. Handles are given out in order of
// creation, so the wide DashDot pen, created second, must carry handle 2.
TEST(EmfWriterTest, PensBrushesAndFontsAreWrittenAsGdiReadsThem) {
  TEmfWriter w(PictureSetup());
  w.CreatePen(TEmfPenStyle::Dash, 1, {0x11, 0x22, 0x33});
  w.CreatePen(TEmfPenStyle::DashDot, 8, {0x11, 0x22, 0x33});
  w.CreatePen(TEmfPenStyle::Solid, 8, {});
  w.CreateGeometricPen(12, {0xFF, 0xFF, 0xFF}, TEmfLineJoin::Miter, TEmfLineCap::Flat);
  w.CreateGeometricPen(0, {});
  w.CreateHatchBrush(TEmfHatch::Cross, {0, 0, 255});
  TEmfLogFont font;
  font.FaceName = u"DejaVu Sans";
  font.Height = -40;
  font.Weight = 700;
  font.Escapement = 900;
  w.CreateFont(font);
  const auto f = w.Finish();
  const auto records = Walk(f);

  // Thin patterned and any solid pen: CREATEPEN (style, width, colour).
  const auto pens = OfType(records, 38);
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(U32(f, pens[0].offset + 12), 1u);
  EXPECT_EQ(I32(f, pens[0].offset + 16), 1);
  // Colours are stored as 0x00BBGGRR: red 0x11 ends up in the lowest byte and blue 0x33 in the
  // third.
  EXPECT_EQ(U32(f, pens[0].offset + 24), 0x332211u);
  EXPECT_EQ(I32(f, pens[1].offset + 16), 8);
  // A wide patterned pen must be geometric, or GDI draws it solid.
  const auto extPens = OfType(records, 95);
  ASSERT_EQ(extPens.size(), 3u);
  // 28 bytes up to the pen description and 24 for the description itself, with no custom dash
  // lengths after it.
  EXPECT_EQ(extPens[0].size, 52u);
  EXPECT_EQ(U32(f, extPens[0].offset + 8), 2u);             // handle
  EXPECT_EQ(U32(f, extPens[0].offset + 28), 0x10003u);      // PS_GEOMETRIC | PS_DASHDOT
  EXPECT_EQ(U32(f, extPens[0].offset + 32), 8u);
  EXPECT_EQ(U32(f, extPens[0].offset + 40), 0x332211u);
  // Geometric pens with their joins and ends; a width below one is one.
  EXPECT_EQ(U32(f, extPens[1].offset + 28), 0x12200u);      // PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT
  EXPECT_EQ(U32(f, extPens[1].offset + 32), 12u);
  EXPECT_EQ(U32(f, extPens[1].offset + 40), 0xFFFFFFu);
  // Round joins and round ends are both zero in the style word, so only the geometric bit remains
  // when the defaults are used.
  EXPECT_EQ(U32(f, extPens[2].offset + 28), 0x10000u);      // round joins and ends
  EXPECT_EQ(U32(f, extPens[2].offset + 32), 1u);

  const auto brushes = OfType(records, 39);
  ASSERT_EQ(brushes.size(), 1u);
  EXPECT_EQ(U32(f, brushes[0].offset + 12), 2u);            // BS_HATCHED
  EXPECT_EQ(U32(f, brushes[0].offset + 16), 0xFF0000u);
  EXPECT_EQ(U32(f, brushes[0].offset + 20), 4u);            // HS_CROSS

  const auto fonts = OfType(records, 82);
  ASSERT_EQ(fonts.size(), 1u);
  // The font description follows type, size and handle, 12 bytes in; the offsets below count from
  // its start.
  const std::size_t lf = fonts[0].offset + 12;
  EXPECT_EQ(fonts[0].size, 332u);
  // A negative height asks for the size of the characters themselves; a positive one would mean
  // the whole cell, with its internal leading.
  EXPECT_EQ(I32(f, lf), -40);
  // In tenths of a degree, so 900 is a quarter turn counter-clockwise.
  EXPECT_EQ(I32(f, lf + 8), 900);                           // escapement
  EXPECT_EQ(I32(f, lf + 16), 700);
  EXPECT_EQ(f[lf + 23], kRussianCharset);
  std::u16string face;
  // The name field holds 32 UTF-16 units and is read up to its terminating zero; the limit of 32
  // keeps the loop inside the field if the zero is absent.
  for (std::size_t i = 0; i < 32 && I16(f, lf + 28 + 2 * i); ++i) face.push_back(char16_t(I16(f, lf + 28 + 2 * i)));
  EXPECT_EQ(face, u"DejaVu Sans");
}

TEST(EmfWriterTest, LabelsAreWrittenAsUtf16WithTheirReferencePoint) {
  TEmfWriter w(PictureSetup());
  w.SetTextAlign(text_align::kCenter | text_align::kBaseline);
  w.TextOut({120, 340}, Utf16FromUtf8("Река Ока"));
  const auto f = w.Finish();
  const auto records = Walk(f);
  const auto align = OfType(records, 22);
  ASSERT_EQ(align.size(), 1u);
  // Centre is 6 and baseline is 24; the two share no bits, so they combine to 30.
  EXPECT_EQ(U32(f, align[0].offset + 8), 30u);
  const auto texts = OfType(records, 84);
  ASSERT_EQ(texts.size(), 1u);
  const std::size_t t = texts[0].offset;
  EXPECT_EQ(I32(f, t + 36), 120);
  EXPECT_EQ(I32(f, t + 40), 340);
  // Counted in UTF-16 units: the label is 15 bytes long in UTF-8 but 8 characters here. The test
  // stops on a mismatch, because the reads below rely on this length.
  ASSERT_EQ(U32(f, t + 44), 8u);                            // characters
  // Offsets inside a text record count from the start of that record, not of the file.
  const std::uint32_t offString = U32(f, t + 48);
  EXPECT_LE(offString + 16, texts[0].size);
  // I16 is signed, so the cast restores the code unit before it is compared with an unsigned
  // value.
  EXPECT_EQ(std::uint16_t(I16(f, t + offString)), 0x0420u);  // Р
  EXPECT_EQ(std::uint16_t(I16(f, t + offString + 2 * 7)), 0x0430u);  // а
  EXPECT_EQ(U32(f, t + 72), 0u);                            // no spacing array
}

TEST(EmfWriterTest, PathBracketsHoldTheTextAndTheStrokeIsBoundedByIt) {
  TEmfWriter w(PictureSetup());
  w.BeginPath();
  w.TextOut({120, 340}, u"Ока");
  w.EndPath();
  w.StrokePath();
  const auto f = w.Finish();
  const auto records = Walk(f);
  std::vector<std::uint32_t> types;
  for (const Record& r : records) types.push_back(r.type);
  const std::vector<std::uint32_t> tail{59, 84, 60, 64, 14};  // BEGINPATH, EXTTEXTOUTW, ENDPATH, STROKEPATH, EOF
  ASSERT_GE(types.size(), tail.size());
  EXPECT_EQ(std::vector<std::uint32_t>(types.end() - 5, types.end()), tail);
  const Record& begin = records[records.size() - 5];
  // The last five types have been checked above, so the stroke is the record just before EOF and
  // the bracket opens five from the end.
  const Record& stroke = records[records.size() - 2];
  EXPECT_EQ(begin.size, 8u);
  // Type and size plus the 16 bytes of bounds.
  ASSERT_EQ(stroke.size, 24u);
  // The text's bounds are the whole picture, and so are the path's.
  EXPECT_LE(I32(f, stroke.offset + 8), 0);
  // 8 + 8 is the right edge of the header's own bounds, so the stroke is compared with what the
  // file claims to cover.
  EXPECT_GE(I32(f, stroke.offset + 16), I32(f, 8 + 8) - 1);
}

TEST(EmfWriterTest, LabelAdvancesFollowThePaddedString) {
  TEmfWriter w(PictureSetup());
  const std::int32_t advances[] = {11, 12, 13};
  w.TextOut({0, 0}, u"Оку", advances);
  // Two characters with three advances are refused. The single text record expected below shows
  // that the refused call wrote nothing.
  EXPECT_THROW(w.TextOut({0, 0}, u"Ок", advances), std::invalid_argument);
  const auto f = w.Finish();
  const auto texts = OfType(Walk(f), 84);
  ASSERT_EQ(texts.size(), 1u);
  const std::size_t t = texts[0].offset;
  const std::uint32_t offDx = U32(f, t + 72);
  // The fixed part ends at 76 and the string takes 6 bytes, so padding to 8 puts the advances at
  // 84, on the four-byte boundary that they need.
  EXPECT_EQ(offDx, 76u + 8u);  // three characters padded to eight bytes
  EXPECT_EQ(offDx % 4, 0u);
  // Three advances of four bytes each end the record at 96 bytes.
  EXPECT_EQ(offDx + 12, texts[0].size);
  EXPECT_EQ(I32(f, t + offDx), 11);
  EXPECT_EQ(I32(f, t + offDx + 8), 13);
}

TEST(EmfWriterTest, MarkersAreCentredOnTheirPoint) {
  TEmfWriter w(PictureSetup());
  w.Marker({100, 200}, 10, TEmfMarker::Circle);
  w.Marker({100, 200}, 7, TEmfMarker::Square);
  const auto f = w.Finish();
  const auto records = Walk(f);
  const auto ellipses = OfType(records, 42);
  const auto squares = OfType(records, 43);
  ASSERT_EQ(ellipses.size(), 1u);
  ASSERT_EQ(squares.size(), 1u);
  EXPECT_EQ(I32(f, ellipses[0].offset + 8), 95);
  EXPECT_EQ(I32(f, ellipses[0].offset + 16), 105);
  // An odd size cannot be halved evenly: 7 / 2 gives 3, so the top is 200 - 3 = 197 and the bottom
  // 197 + 7 = 204. The full size is kept and the spare unit falls on the far side.
  EXPECT_EQ(I32(f, squares[0].offset + 12), 197);
  EXPECT_EQ(I32(f, squares[0].offset + 20), 204);
}

TEST(EmfWriterTest, RejectsDegenerateSetups) {
  EXPECT_THROW(TEmfWriter(PictureSetup(0, 10)), std::invalid_argument);
  TEmfPictureSetup s = PictureSetup();
  s.Device.WidthMm = 0;
  EXPECT_THROW(TEmfWriter{s}, std::invalid_argument);
}

TEST(LabelTextTest, DecodesWindows1251AndUtf8) {
  struct Case {
    const char* name;
    std::u16string got;
    std::u16string expected;
  };
  // Malformed UTF-8 gives one U+FFFD for the whole bad sequence, and the next good character is
  // kept, as with the `x` after \xE2\x82. In new cases, do not let a hex digit follow an escape
  // directly, as C++ would read it as part of the escape.
  const Case cases[] = {
      {"cp1251 letters", Utf16FromCp1251("\xC0\xFF\xA8\xB8 A"), u"АяЁё A"},
      {"cp1251 punctuation", Utf16FromCp1251("\x85\xB9\x88\x98"), u"…№€\u0098"},
      {"utf8 cyrillic", Utf16FromUtf8("Москва"), u"Москва"},
      {"utf8 astral", Utf16FromUtf8("\xF0\x9F\x97\xBA"), u"\U0001F5FA"},
      {"utf8 truncated", Utf16FromUtf8("a\xD0"), u"a\uFFFD"},
      {"utf8 stray continuation", Utf16FromUtf8("\x80z"), u"\uFFFDz"},
      {"utf8 overlong", Utf16FromUtf8("\xC0\xAF!"), u"\uFFFD!"},
      {"utf8 surrogate", Utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD"},
      {"utf8 interrupted", Utf16FromUtf8("\xE2\x82x"), u"\uFFFDx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST(FlatToPictureTest, ExtentCornersLandOnPictureCornersWithYFlipped) {
  // The rectangle is given as left, top, right, bottom, with top above bottom. The longer side
  // takes the whole resolution: 30000 / 400 = 75 logical units per map unit, which makes the other
  // side 200 * 75 = 15000.
  const TFlatToPicture m({1000, 600, 1400, 400}, 30000);  // 400 x 200 map units
  EXPECT_EQ(m.LogicalWidth(), 30000);
  EXPECT_EQ(m.LogicalHeight(), 15000);
  EXPECT_DOUBLE_EQ(m.Scale(), 75);
  EXPECT_EQ(m.ToLogical({1000, 600}), (TPoint{0, 0}));
  EXPECT_EQ(m.ToLogical({1400, 400}), (TPoint{30000, 15000}));
  // X is (1200 - 1000) * 75 = 15000; Y is measured down from the top, (600 - 450) * 75 = 11250.
  EXPECT_EQ(m.ToLogical({1200, 450}), (TPoint{15000, 11250}));
  const TEmfPictureSetup s = m.Setup();
  EXPECT_EQ(s.LogicalWidth, 30000);
  EXPECT_EQ(s.LogicalHeight, 15000);

  // A sliver keeps at least one unit on its short side.
  EXPECT_EQ(TFlatToPicture({0, 1e-9, 10, 0}, 100).LogicalHeight(), 1);
}

TEST(FlatToPictureTest, FarAndInvalidPointsAreClamped) {
  const TFlatToPicture m({0, 1, 1, 0}, 1000);
  const TPoint far = m.ToLogical({1e300, -1e300});
  // The clamp comes before the conversion to an integer, as converting a double that is out of
  // range is undefined in C++. Y is positive because the axis is flipped.
  EXPECT_EQ(far.X, (1 << 27) - 1);
  EXPECT_EQ(far.Y, (1 << 27) - 1);
  // A NaN becomes 0 on its own axis only; the other is still mapped, (1 - 0.5) * 1000 = 500.
  EXPECT_EQ(m.ToLogical({std::nan(""), 0.5}), (TPoint{0, 500}));
}

TEST(FlatToPictureTest, RejectsEmptyOrNonFiniteExtents) {
  // In order: no height, right before left, top below bottom, finite sides whose difference
  // overflows to infinity, and a NaN.
  const TFlatRect bad[] = {{0, 0, 10, 0}, {10, 5, 0, 0}, {0, 5, 10, 10}, {0, 1e308, 1e308, -1e308},
                           {0, std::nan(""), 1, 0}};
  for (const TFlatRect& r : bad) EXPECT_THROW(TFlatToPicture{r}, std::invalid_argument);
  EXPECT_THROW(TFlatToPicture({0, 1, 1, 0}, 0), std::invalid_argument);
}

// The unit is a quarter pixel at the largest scale, but no coarser than the longer side over 30000
// and no finer than that side over 2^26. At scale 0.001 a quarter pixel would be 250 map units, so
// 4000 / 30000 is used instead.
TEST(FlatToPictureTest, GridUnitsFollowTheLargestScaleWithinBounds) {
  const TFlatRect world{0, 1000, 4000, 0};
  struct Case {
    double MaxScale;
    double Unit;  // longer side's units across: 4000 / Unit
  } cases[] = {
      {0.001, 4000.0 / 30000},   // a coarse largest scale keeps the default resolution
      {2, 0.125},                 // a quarter pixel at 2 pixels per unit
      {1e33, 4000.0 / (1 << 26)}, // no largest scale: the cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.MaxScale);
    const TPictureGrid g = PictureGridFor(world, c.MaxScale);
    EXPECT_DOUBLE_EQ(g.UnitX, c.Unit);
    EXPECT_DOUBLE_EQ(g.UnitY, c.Unit);
    EXPECT_EQ(SnapToGrid(world, g), world);
  }
  // Sides that the unit does not divide are still grid lines.
  const TFlatRect odd{0.3, 7, 10, 0.1};
  // The sides are 9.7 and 6.9. Each axis divides its own side into a whole number of units, so the
  // two units may differ slightly, which the 1% tolerance below allows.
  const TPictureGrid g = PictureGridFor(odd, 1.7);
  EXPECT_EQ(SnapToGrid(odd, g), odd);
  EXPECT_LE(g.UnitX, 0.25 / 1.7);
  EXPECT_LE(g.UnitY, 0.25 / 1.7);
  EXPECT_NEAR(g.UnitX, g.UnitY, g.UnitX * 0.01);
}

// Two pictures on one grid over different extents: a flat point maps to
// logical points that both pictures show at the same flat place.
TEST(FlatToPictureTest, PicturesOnOneGridShareTheirPoints) {
  const TPictureGrid grid = PictureGridFor({0, 500, 1000, 0}, 20);
  // The first extent is off the grid and must be snapped before a picture is built on it; the
  // second is the grid's own extent.
  const TFlatRect a = SnapToGrid({13.3, 402.77, 777.7, 1.01}, grid), b = SnapToGrid({0, 500, 1000, 0}, grid);
  const TFlatToPicture pa(a, grid), pb(b, grid);
  // An extent that is already snapped is kept exactly, and snapping it again changes nothing, so
  // extents can be compared with ==.
  EXPECT_EQ(pa.Extent(), a);
  EXPECT_EQ(SnapToGrid(a, grid), a);
  // The inverse of ToLogical, built from the picture's own extent and logical size with Y flipped
  // back.
  auto back = [](const TFlatToPicture& m, TPoint p) {
    const TFlatRect& e = m.Extent();
    return TFlatPoint{e.Left + p.X * (e.Right - e.Left) / m.LogicalWidth(),
                      e.Top - p.Y * (e.Top - e.Bottom) / m.LogicalHeight()};
  };
  for (const TFlatPoint p : {TFlatPoint{100.123, 200.456}, TFlatPoint{555.5555, 3.3}, TFlatPoint{13.31, 402.7}}) {
    const TFlatPoint fa = back(pa, pa.ToLogical(p)), fb = back(pb, pb.ToLogical(p));
    // The two results may differ only by floating-point error: both pictures must round the point
    // to the same grid line, not just to nearby ones.
    EXPECT_NEAR(fa.X, fb.X, 1e-9);
    EXPECT_NEAR(fa.Y, fb.Y, 1e-9);
    // The limit is one grid unit, 0.25 / 20 = 0.0125. Rounding to the nearest line is off by at
    // most 0.00625 on an axis, about 0.0088 over both.
    EXPECT_LE(std::hypot(fa.X - p.X, fa.Y - p.Y), 0.25 / 20);
  }
  // The frame holds the picture's size exactly: a whole number of 0.01 mm per pixel.
  const TEmfPictureSetup s = pa.Setup();
  // With no remainder the frame, which is stored in 0.01 mm, needs no rounding. The default device
  // does round: 960 pixels come to 25422.2 there.
  EXPECT_EQ(s.Device.WidthMm * 100 % s.Device.WidthPx, 0);
  EXPECT_EQ(s.Device.HeightMm * 100 % s.Device.HeightPx, 0);
}

}  // namespace
}  // namespace orvix::emf
