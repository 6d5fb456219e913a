// What the writer writes, read back by the parser: the two must agree on
// every record the packer uses.

#include "emf/emf_picture.h"
#include "emf/emf_records.h"
#include "emf/writer/emf_writer.h"
#include "emf/label_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvix::emf {
namespace {

// Keeps the order of the display list, though the test below asks only whether a type occurs.
std::vector<std::uint32_t> Types(const TEmfDisplayList& list) {
  std::vector<std::uint32_t> types;
  for (const TEmfOp& op : list.Ops()) types.push_back(op.Type);
  return types;
}

// Finds the first op of the given type. A missing type throws, which gtest reports as a failure,
// instead of dereferencing the end iterator. The result refers into the list, so the list must
// outlive it.
const TEmfOp& OpOf(const TEmfDisplayList& list, std::uint32_t type) {
  const auto it = std::find_if(list.Ops().begin(), list.Ops().end(), [&](const TEmfOp& op) { return op.Type == type; });
  if (it == list.Ops().end()) throw std::runtime_error("record type missing");
  return *it;
}

TEST(EmfWriterRoundTripTest, ParserReadsEverythingTheWriterWrites) {
  // With 1000 the largest coordinate is 2 * far = 2000, which fits 16 bits; with 100000 it is
  // 200000, which does not. Both sizes must read back as the same record types and values.
  for (const std::int32_t far : {1000, 100000}) {  // 16- and 32-bit records
    SCOPED_TRACE(far);
    TEmfPictureSetup setup;
    setup.LogicalWidth = 2 * far;
    setup.LogicalHeight = far;
    TEmfWriter w(setup);
    const auto pen = w.CreatePen(TEmfPenStyle::Dash, 12, {10, 20, 30});
    const auto brush = w.CreateHatchBrush(TEmfHatch::Vertical, {40, 50, 60});
    TEmfLogFont described;
    described.FaceName = u"Liberation Serif";
    described.Height = -33;
    described.Weight = 700;
    described.Italic = true;
    described.Escapement = 450;
    // The charset is left at its default here, yet the font read back must carry kRussianCharset.
    const auto font = w.CreateFont(described);
    w.SelectObject(pen);
    w.SelectObject(brush);
    w.SelectObject(font);
    w.PolyPolygon({{{0, 0}, {far, 0}, {far, far}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}});
    w.Polyline({{0, far}, {2 * far, 0}});
    w.PolyPolyline({{{0, 0}, {5, 5}}, {{far, 1}, {far, 2}, {far, 3}}});
    w.Marker({50, 60}, 10, TEmfMarker::Circle);
    w.Marker({50, 60}, 10, TEmfMarker::Square);
    w.TextOut({7, 8}, Utf16FromCp1251("\xCA\xE0\xEC\xE0"));  // Кама
    const std::int32_t advances[] = {20, 21, 22};
    w.TextOut({9, 10}, u"Дон", advances);
    // Deleting the font before the end must not lose it for the reader: the parsed list is still
    // expected to hold one font.
    w.DeleteObject(font);
    // Taken before Finish, so the count must already cover any record that Finish adds; it is
    // compared with both the header and the parser's own count.
    const std::uint32_t written = w.RecordCount();
    const auto bytes = w.Finish();

    const auto picture = TEmfPicture::Parse(bytes);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->Truncated());
    EXPECT_EQ(picture->RecordsRead(), written);
    const TEmfHeader& h = picture->Header();
    EXPECT_EQ(h.Bytes, bytes.size());
    EXPECT_EQ(h.Records, written);
    // Pen, brush and font make three handles; the fourth is index 0, which EMF reserves.
    EXPECT_EQ(h.Handles, 4);
    EXPECT_EQ(h.DevicePixels, (TEmfSize{1920, 1080}));
    EXPECT_EQ(h.DeviceMillimeters, (TEmfSize{508, 286}));
    // The frame is in hundredths of a millimetre. The 2:1 picture spans 1920 by 960 pixels, so its
    // width is 508 * 100 = 50800 and its height 960 * 28600 / 1080 = 25422. The ratio does not
    // depend on far, so both passes share these numbers.
    EXPECT_EQ(h.Frame, (TEmfRect{0, 0, 50800, 25422}));

    const TEmfDisplayList& list = picture->List();
    const auto types = Types(list);
    for (std::uint32_t t : {rec::SetMapMode, rec::SetWindowExtEx, rec::SetViewportExtEx, rec::SetBkMode,
                            rec::PolyPolygon, rec::Polyline, rec::PolyPolyline, rec::Ellipse, rec::Rectangle,
                            rec::ExtTextOutW})
      EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << "record type " << t;

    ASSERT_EQ(list.Pens.size(), 1u);
    EXPECT_EQ(list.Pens[0].Style, gdi::PsGeometric | gdi::PsDash);
    EXPECT_EQ(list.Pens[0].Width, 12);
    // Red is in the lowest byte: 10, 20, 30 become 0x0A, 0x14, 0x1E, read from the right.
    EXPECT_EQ(list.Pens[0].Color, 0x1E140Au);
    ASSERT_EQ(list.Brushes.size(), 1u);
    EXPECT_EQ(list.Brushes[0].Style, gdi::BsHatched);
    EXPECT_EQ(list.Brushes[0].Hatch, 1u);
    ASSERT_EQ(list.Fonts.size(), 1u);
    const TEmfFont& f = list.Fonts[0];
    EXPECT_EQ(f.FaceName, u"Liberation Serif");
    EXPECT_EQ(f.Height, -33);
    EXPECT_EQ(f.Weight, 700);
    EXPECT_TRUE(f.Italic);
    EXPECT_EQ(f.Escapement, 450);
    EXPECT_EQ(f.Charset, kRussianCharset);

    // Poly-polygon: its rings' sizes and points.
    const auto& pp = list.Args<TEmfPolyPolyArgs>(OpOf(list, rec::PolyPolygon));
    // FirstSize and FirstPoint are offsets into arrays shared by the whole list, so ring sizes and
    // points must be indexed from them, not from zero. FirstPoint + 2 is the last corner of the
    // triangle.
    ASSERT_EQ(pp.Parts, 2u);
    EXPECT_EQ(list.PartSizes[pp.FirstSize], 3u);
    EXPECT_EQ(list.PartSizes[pp.FirstSize + 1], 4u);
    EXPECT_EQ(list.Points[pp.FirstPoint + 2], (TEmfPoint{far, far}));
    const auto& line = list.Args<TEmfPointSpan>(OpOf(list, rec::Polyline));
    ASSERT_EQ(line.Count, 2u);
    EXPECT_EQ(list.Points[line.First + 1], (TEmfPoint{2 * far, 0}));

    // Texts are pooled in writing order. The first was written without advances and must come back
    // with an empty Dx.
    ASSERT_EQ(list.Pool<TEmfText>().size(), 2u);
    EXPECT_EQ(list.Pool<TEmfText>()[0].Text, u"Кама");
    EXPECT_EQ(list.Pool<TEmfText>()[0].Reference, (TEmfPoint{7, 8}));
    EXPECT_TRUE(list.Pool<TEmfText>()[0].Dx.empty());
    EXPECT_EQ(list.Pool<TEmfText>()[1].Text, u"Дон");
    EXPECT_EQ(list.Pool<TEmfText>()[1].Dx, (std::vector<std::int32_t>{20, 21, 22}));
  }
}

}  // namespace
}  // namespace orvix::emf
