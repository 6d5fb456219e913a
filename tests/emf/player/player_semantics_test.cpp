// GDI semantics of playback on small hand-made pictures: where the frame
// lands, mapping modes, mix modes, clipping, pens, brushes and text placement.

#include "../emf_test_bytes.h"

#include "emf/emf_picture.h"
#include "emf/emf_records.h"
#include "emf/player/emf_player.h"

#include <QGuiApplication>

#include "playback_helpers.h"
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvix::emf {
namespace {

using test::TBytes;
using test::TEmfBuilder;

// QImage::pixel gives ARGB, so painted colours are compared with full alpha; a plain 0 in the
// tests below means a transparent pixel.
constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// The order is left, top, right, bottom, as GDI's box records store it. The values are logical
// units, so the mapping mode in force decides where they land.
TBytes Box(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) { return TBytes().Ints({l, t, r, b}); }
// A negative argument wraps to its two's complement form, which is how One(-1) carries the
// relative level of a RESTOREDC record.
TBytes One(std::uint32_t v) { return TBytes().U32(v); }
TBytes Two(std::int32_t a, std::int32_t b) { return TBytes().Ints({a, b}); }

// A black brush and no pen: shapes paint exactly their interior.
TEmfBuilder& SolidBlack(TEmfBuilder& b) {
  // With the stock flag set, the handle names a built-in object, so no creation record has to come
  // first. Handles without it, such as One(1), refer to objects that the picture created itself.
  b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush));
  b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::NullPen));
  return b;
}

// A null `target` means the whole image. `background` is written as a raw premultiplied pixel, so
// it should be opaque or 0; a half-transparent colour would have to be premultiplied by the
// caller.
QImage Play(const TEmfBuilder& b, QSize size, QRectF target = {}, QRgb background = kWhite) {
  const auto picture = TEmfPicture::Parse(b.Bytes());
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  QPainter painter(&image);
  play(painter, *picture, target.isNull() ? QRectF(QPointF(0, 0), size) : target);
  // Ended before the return, so that the image is not handed over while it is still being painted
  // on.
  painter.end();
  return image;
}

// Bounding box of pixels that differ from `background`.
QRect Painted(const QImage& image, QRgb background = kWhite) {
  // Starts null, and uniting a null rectangle with another gives the other, so a blank image
  // yields a null box. The comparison is exact: a single faintly smoothed edge pixel widens the
  // box.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

// The picture is 1000 x 1000 device pixels (frame 100 x 100 mm, 10 px/mm).
TEST(PlayerMappingTest, FrameAndMappingModesPlaceShapesAsGdiDoes) {
  struct Case {
    const char* name;
    std::function<void(TEmfBuilder&)> setup;
    QRect expected;  // in a 100 x 100 image
  };
  // The 1000 device pixels shrink onto 100 image pixels, so expected boxes are device coordinates
  // divided by ten: 100 .. 500 becomes 10 .. 50, a width of 40.
  const Case cases[] = {
      {"text mode, device pixels", [](TEmfBuilder& b) { b.Add(rec::Rectangle, Box(100, 200, 500, 600)); },
       QRect(10, 20, 40, 40)},
      {"frame offset moves the picture",
       [](TEmfBuilder& b) {
         // Frame values are hundredths of a millimetre: 5000 is 50 mm, which is 500 pixels at 10
         // px/mm. Both ends move together, so the frame keeps its width and the scale stays the
         // same.
         b.Frame[0] = 5000, b.Frame[2] = 15000;  // frame starts at 500 device pixels
         b.Add(rec::Rectangle, Box(500, 0, 1000, 500));
       },
       QRect(0, 0, 50, 50)},
      {"anisotropic window onto viewport",
       [](TEmfBuilder& b) {
         // One unit is 1000 / 10 = 100 device pixels across and 500 / 10 = 50 down. The window
         // origin of -1 moves everything right by one unit, so x 0 .. 5 lands on 100 .. 600.
         b.Add(rec::SetMapMode, One(gdi::MmAnisotropic)).Add(rec::SetWindowExtEx, Two(10, 10));
         b.Add(rec::SetViewportExtEx, Two(1000, 500)).Add(rec::SetWindowOrgEx, Two(-1, 0));
         b.Add(rec::Rectangle, Box(0, 0, 5, 10));
       },
       QRect(10, 0, 50, 50)},
      {"isotropic keeps units square",
       [](TEmfBuilder& b) {
         // GDI wants the window extent set before the viewport extent in this mode. The viewport
         // would allow 100 pixels per unit across but 50 down; the smaller one serves both axes,
         // so ten units make 500 pixels each way.
         b.Add(rec::SetMapMode, One(gdi::MmIsotropic)).Add(rec::SetWindowExtEx, Two(10, 10));
         b.Add(rec::SetViewportExtEx, Two(1000, 500));
         b.Add(rec::Rectangle, Box(0, 0, 10, 10));
       },
       QRect(0, 0, 50, 50)},
      {"metric mode points y up",
       [](TEmfBuilder& b) {
         // A unit is a tenth of a millimetre, which is one device pixel here. With the origin
         // moved to the bottom edge, y = 500 lies at 1000 - 500 = 500 and y = 0 at 1000.
         b.Add(rec::SetMapMode, One(gdi::MmLoMetric)).Add(rec::SetViewportOrgEx, Two(0, 1000));
         b.Add(rec::Rectangle, Box(0, 500, 500, 0));  // 50 x 50 mm at the bottom left
       },
       QRect(0, 50, 50, 50)},
      {"world transform scales and moves",
       [](TEmfBuilder& b) {
         // The six numbers are the 2 x 2 matrix followed by the offset: x' = 2x + 100 and y' = 2y.
         // The box 0 .. 100 therefore covers 100 .. 300 across and 0 .. 200 down.
         b.Add(rec::SetWorldTransform, TBytes().F32(2).F32(0).F32(0).F32(2).F32(100).F32(0));
         b.Add(rec::Rectangle, Box(0, 0, 100, 100));
       },
       QRect(10, 0, 20, 20)},
      {"saved state comes back",
       [](TEmfBuilder& b) {
         // Level -1 is the state saved last. If the moved viewport origin survived the restore,
         // the box would appear at (50, 50) instead.
         b.Add(rec::SaveDC, TBytes()).Add(rec::SetViewportOrgEx, Two(500, 500)).Add(rec::RestoreDC, One(-1));
         b.Add(rec::Rectangle, Box(0, 0, 100, 100));
       },
       QRect(0, 0, 10, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    // The brush and pen are selected first, so that a case's own records come after them and may
    // replace them.
    c.setup(SolidBlack(b));
    // Without a pen GDI leaves out the right and bottom edges: one device pixel, 0.1 here.
    EXPECT_EQ(Painted(Play(b, QSize(100, 100))), c.expected);
  }
}

TEST(PlayerMappingTest, FlippedAxesKeepBoxesWhole) {
  // A logical box of 400 x 400 device pixels under a window extent that turns
  // y (then x) around: GDI keeps all of it, whichever corner comes first.
  struct Case {
    const char* name;
    std::function<void(TEmfBuilder&)> draw;
  };
  // Every case must paint the same box, 100 .. 500 by 200 .. 600 in logical units, so that one
  // expected rectangle per flip serves them all. For the round shapes it is the bounding box that
  // is compared.
  const Case cases[] = {
      {"rectangle", [](TEmfBuilder& b) { b.Add(rec::Rectangle, Box(100, 200, 500, 600)); }},
      {"ellipse", [](TEmfBuilder& b) { b.Add(rec::Ellipse, Box(100, 200, 500, 600)); }},
      {"rounded rectangle", [](TEmfBuilder& b) { b.Add(rec::RoundRect, Box(100, 200, 500, 600).Ints({80, 80})); }},
      // One radial for start and end: the whole ellipse.
      {"chord", [](TEmfBuilder& b) { b.Add(rec::Chord, Box(100, 200, 500, 600).Ints({500, 400, 500, 400})); }},
      {"pie", [](TEmfBuilder& b) { b.Add(rec::Pie, Box(100, 200, 500, 600).Ints({500, 400, 500, 400})); }},
      {"clip rectangle", [](TEmfBuilder& b) {
         // The rectangle reaches far past the clip on all sides, so the painted edges are those of
         // the clip alone.
         b.Add(rec::IntersectClipRect, Box(100, 200, 500, 600)).Add(rec::Rectangle, Box(-2000, -2000, 2000, 2000));
       }},
      {"opaque text rectangle", [](TEmfBuilder& b) {
         TBytes text;
         // The text has no characters: the count is 0, and the string offset of 76 is just the end
         // of the record's fixed part. What remains to draw is the opaque rectangle, given after
         // the options.
         text.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).Ints({100, 200}).U32(0).U32(76).U32(gdi::EtoOpaque);
         text.Ints({100, 200, 500, 600}).U32(0);
         // The rectangle is filled with the background colour, which has to be black to show on
         // the white page.
         b.Add(rec::SetBkColor, One(0)).Add(rec::ExtTextOutW, text);
       }},
  };
  struct Flip {
    const char* name;
    std::int32_t extX, extY, orgX, orgY;
    QRect expected;
  };
  // With y up, a device row is 1000 - y, so 200 .. 600 turns into 400 .. 800. With x left, 100 ..
  // 500 turns into 500 .. 900. The other axis stays as it was.
  const Flip flips[] = {
      {"y up", 1000, -1000, 0, 1000, QRect(100, 400, 400, 400)},
      {"x left", -1000, 1000, 1000, 0, QRect(500, 200, 400, 400)},
  };
  for (const Flip& f : flips) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + ", " + c.name);
      TEmfBuilder b;
      SolidBlack(b);
      b.Add(rec::SetMapMode, One(gdi::MmAnisotropic)).Add(rec::SetWindowExtEx, Two(f.extX, f.extY));
      b.Add(rec::SetViewportExtEx, Two(1000, 1000)).Add(rec::SetViewportOrgEx, Two(f.orgX, f.orgY));
      c.draw(b);
      // Played at one image pixel per device pixel, so that a row or column lost through swapped
      // corners shows. At a tenth of the size it could vanish in the rounding.
      EXPECT_EQ(Painted(Play(b, QSize(1000, 1000))), f.expected);
    }
  }
}

TEST(PlayerMappingTest, StretchesTheFrameOntoTheTargetAndPaintsNothingElse) {
  TEmfBuilder b;
  SolidBlack(b).Add(rec::Rectangle, Box(0, 0, 1000, 500));
  // The frame is squeezed to a fifth across and a tenth down. The box fills its upper half, so it
  // takes 200 x 50 pixels from the target's corner at (100, 50).
  const QImage image = Play(b, QSize(300, 200), QRectF(100, 50, 200, 100), 0);
  // The probe lies inside the target, which reaches down to y = 150, but below the box, which ends
  // at y = 100. It would catch a page background painted under the picture.
  EXPECT_EQ(Painted(image, 0), QRect(100, 50, 200, 50));
  // Unpainted pixels keep what was there: here, full transparency.
  EXPECT_EQ(image.pixel(150, 120), 0u);
}

TEST(PlayerMappingTest, KeepsTheCallersClipAndPainterState) {
  if (!QGuiApplication::instance()) Play(TEmfBuilder(), QSize(1, 1));
  TEmfBuilder b;
  // The mix mode is changed as well as the clip, so that the painter has a composition mode to be
  // put back. Mode 13 is selected again before the rectangle is drawn.
  SolidBlack(b).Add(rec::SetRop2, One(7)).Add(rec::IntersectClipRect, Box(0, 0, 800, 800));
  b.Add(rec::ExtSelectClipRgn, TBytes().U32(0).U32(gdi::RgnCopy));  // clip reset: back to the caller's
  b.Add(rec::SetRop2, One(13)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
  const auto picture = TEmfPicture::Parse(b.Bytes());
  // The painter is set up here and not through Play(), because its clip and pen must be chosen
  // before playback and looked at after it, while it is still active.
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(kWhite);
  QPainter painter(&image);
  painter.setClipRect(0, 0, 50, 100);
  const QPen pen(Qt::red, 3);
  painter.setPen(pen);
  play(painter, *picture, QRectF(0, 0, 100, 100));
  EXPECT_EQ(painter.pen(), pen);
  EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
  EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 50, 100));
  painter.end();
  // Row 90 is device row 900, outside the 800 x 800 clip: it is black only because that clip was
  // reset. Column 75 lies beyond the caller's 50 pixels and must stay white even so.
  EXPECT_EQ(image.pixel(25, 90), kBlack);
  EXPECT_EQ(image.pixel(75, 50), kWhite);
}

TEST(PlayerDrawingTest, MixModesClipsAndFillRules) {
  // A 100 x 100 picture in device pixels onto a 100 x 100 image.
  struct Case {
    const char* name;
    std::function<void(TEmfBuilder&)> records;
    QPoint probe;
    QRgb expected;
  };
  // After the bounds come the number of polygons, the number of points in all and the points of
  // each polygon. Both squares run in the same direction, so the centre has a winding number of 2:
  // inside by the winding rule, outside by the alternate one.
  const TBytes ring = TBytes().Ints({0, 0, 0, 0}).U32(2).U32(8).U32(4).U32(4)
                          .Ints({100, 100, 900, 100, 900, 900, 100, 900, 300, 300, 700, 300, 700, 700, 300, 700});
  // Clip paths reaching far past the picture, where only a little of them shows:
  // a triangle whose hypotenuse runs through the picture's diagonal, and two
  // overlapping bands whose overlap (x 300 .. 500) the fill mode decides.
  constexpr std::int32_t far = 100'000'000;
  // With y pointing down the triangle covers the points where y > x. The probe at (20, 80) is
  // inside it and the one at (80, 20) outside.
  const TBytes farTriangle = TBytes().Ints({0, 0, 0, 0}).U32(3).Ints({-far, -far, far, far, -far, far});
  // Both bands run the same way round, so their overlap winds twice. A probe at column 40 is x =
  // 400, in the overlap; one at column 70 is x = 700, in the second band alone.
  const TBytes farBands = TBytes().Ints({0, 0, 0, 0}).U32(2).U32(8).U32(4).U32(4)
                              .Ints({-far, -far, 500, -far, 500, far, -far, far, 300, -far, far, -far, far, far, 300, far});
  // The rectangle drawn last covers the whole picture, so a probe is black exactly where the clip
  // made from the path lets it through.
  auto clipToPath = [](TEmfBuilder& b, std::uint32_t type, const TBytes& shape, std::uint32_t fillMode) {
    b.Add(rec::SetPolyFillMode, One(fillMode)).Add(rec::BeginPath, TBytes());
    b.Add(type, shape).Add(rec::EndPath, TBytes());
    b.Add(rec::SelectClipPath, One(gdi::RgnCopy)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
  };
  // Probes are in image pixels, a tenth of the device units in the records: (50, 50) looks at
  // (500, 500). SolidBlack has run before each case, so the brush is black unless the case selects
  // another.
  const Case cases[] = {
      {"xor pen inverts", [](TEmfBuilder& b) {
         // The white brush is needed: white xor white gives black, while the black brush chosen
         // before would leave the page as it is.
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::WhiteBrush)).Add(rec::SetRop2, One(7));
         b.Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kBlack},
      {"not inverts whatever the brush", [](TEmfBuilder& b) {
         // The result comes from the destination alone: the white page turns black. A black brush
         // in copy mode would give the same pixel.
         b.Add(rec::SetRop2, One(6)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kBlack},
      {"mask pen keeps black only where both are", [](TEmfBuilder& b) {
         b.Add(rec::SetRop2, One(9)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kBlack},
      {"merge pen of black leaves white", [](TEmfBuilder& b) {
         // Merging is a bitwise or, so black over white stays white. The same rectangle in copy
         // mode would turn the probe black.
         b.Add(rec::SetRop2, One(15)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kWhite},
      {"intersected clip keeps outside untouched", [](TEmfBuilder& b) {
         b.Add(rec::IntersectClipRect, Box(0, 0, 300, 300)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kWhite},
      {"inside of the clip is painted", [](TEmfBuilder& b) {
         b.Add(rec::IntersectClipRect, Box(0, 0, 300, 300)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(20, 20), kBlack},
      {"excluded rectangle stays", [](TEmfBuilder& b) {
         // The hole spans 400 .. 600, and the probe at 500 sits in its middle.
         b.Add(rec::ExcludeClipRect, Box(400, 400, 600, 600)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kWhite},
      {"restore brings the clip back", [](TEmfBuilder& b) {
         // A positive level counts from the first state saved, so 1 is the one saved just before.
         // Had the small clip stayed, x = 500 would be outside it and remain white.
         b.Add(rec::SaveDC, TBytes()).Add(rec::IntersectClipRect, Box(0, 0, 100, 100)).Add(rec::RestoreDC, One(1));
         b.Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kBlack},
      {"clip path", [](TEmfBuilder& b) {
         // Between BEGINPATH and ENDPATH the ellipse is recorded and not painted. As the clip it
         // keeps the big rectangle within 200 units of the corner, far from the probe.
         b.Add(rec::BeginPath, TBytes()).Add(rec::Ellipse, Box(0, 0, 200, 200)).Add(rec::EndPath, TBytes());
         b.Add(rec::SelectClipPath, One(gdi::RgnCopy)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
       }, QPoint(50, 50), kWhite},
      {"far clip path keeps its edge: below", [&](TEmfBuilder& b) { clipToPath(b, rec::Polygon, farTriangle, gdi::Alternate); },
       QPoint(20, 80), kBlack},
      {"far clip path keeps its edge: above", [&](TEmfBuilder& b) { clipToPath(b, rec::Polygon, farTriangle, gdi::Alternate); },
       QPoint(80, 20), kWhite},
      {"far clip path, alternate: overlap left out", [&](TEmfBuilder& b) { clipToPath(b, rec::PolyPolygon, farBands, gdi::Alternate); },
       QPoint(40, 50), kWhite},
      {"far clip path, alternate: bands kept", [&](TEmfBuilder& b) { clipToPath(b, rec::PolyPolygon, farBands, gdi::Alternate); },
       QPoint(70, 50), kBlack},
      {"far clip path, winding: overlap kept", [&](TEmfBuilder& b) { clipToPath(b, rec::PolyPolygon, farBands, gdi::Winding); },
       QPoint(40, 50), kBlack},
      {"alternate fill leaves the hole", [&](TEmfBuilder& b) { b.Add(rec::PolyPolygon, ring); }, QPoint(50, 50), kWhite},
      {"winding fill covers the hole", [&](TEmfBuilder& b) {
         b.Add(rec::SetPolyFillMode, One(gdi::Winding)).Add(rec::PolyPolygon, ring);
       }, QPoint(50, 50), kBlack},
      {"filled path", [](TEmfBuilder& b) {
         // Two lines and the closing edge make the triangle where x > y. The probe stands for
         // (700, 300), inside it.
         b.Add(rec::BeginPath, TBytes()).Add(rec::MoveToEx, Two(0, 0)).Add(rec::LineTo, Two(1000, 0));
         b.Add(rec::LineTo, Two(1000, 1000)).Add(rec::CloseFigure, TBytes()).Add(rec::EndPath, TBytes());
         // The box is merely the record's bounds field; the filled area comes from the path.
         b.Add(rec::FillPath, Box(0, 0, 0, 0));
       }, QPoint(70, 30), kBlack},
      {"no operation", [](TEmfBuilder& b) { b.Add(rec::SetRop2, One(11)).Add(rec::Rectangle, Box(0, 0, 1000, 1000)); },
       QPoint(50, 50), kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    // The case's records follow the black brush and null pen, so they can override either.
    c.records(SolidBlack(b));
    EXPECT_EQ(Play(b, QSize(100, 100)).pixel(c.probe), c.expected);
  }
}

TEST(PlayerDrawingTest, CosmeticPensStayOnePixelAndGeometricPensScale) {
  struct Case {
    const char* name;
    TBytes pen;
    std::uint32_t type;
    int expectedHeight;
  };
  // A CREATEPEN record holds the handle, the style, the width as a point whose x counts, and the
  // colour. At a tenth of the size, 100 units become 10 pixels, while the cosmetic pens must not
  // shrink below one.
  const Case cases[] = {
      {"zero width", TBytes().U32(1).U32(gdi::PsSolid).Ints({0, 0}).U32(0), rec::CreatePen, 1},
      {"extended cosmetic", TBytes().U32(1).Ints({0, 0, 0, 0}).U32(gdi::PsSolid).U32(1).U32(0).U32(0).U32(0).U32(0),
       rec::ExtCreatePen, 1},
      {"geometric, 100 units", TBytes().U32(1).U32(gdi::PsSolid | gdi::PsEndcapFlat).Ints({100, 0}).U32(0),
       rec::CreatePen, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    b.Add(c.type, c.pen).Add(rec::SelectObject, One(1));
    // The line is horizontal, so the height of what is painted is the thickness of the pen.
    b.Add(rec::MoveToEx, Two(200, 500)).Add(rec::LineTo, Two(800, 500));
    const QRect painted = Painted(Play(b, QSize(100, 100)));
    EXPECT_EQ(painted.height(), c.expectedHeight);
    // An even thickness has no middle row: rows 45 .. 54 report their centre as 49, hence the
    // tolerance of one.
    EXPECT_NEAR(painted.center().y(), 50, 1);
  }
}

TEST(PlayerDrawingTest, FarAwayVerticesKeepTheirEdgesWhereTheyShow) {
  // Zoomed far in, a shape's corners lie millions of pixels away; the edge
  // y = 2x must still cross the image where it should.
  TEmfBuilder b;
  SolidBlack(b).Add(rec::Polygon, TBytes().Ints({0, 0, 0, 0}).U32(3).Ints({-500000000, -1000000000, 500000000,
                                                                            1000000000, -500000000, 1000000000}));
  // Image and device pixels coincide here, so the edge crosses column 100 at row 200. The two
  // probes lie 50 rows to either side of it.
  const QImage image = Play(b, QSize(1000, 1000), QRectF(0, 0, 1000, 1000));
  EXPECT_EQ(image.pixel(100, 250), kBlack);  // below the edge
  EXPECT_EQ(image.pixel(100, 150), kWhite);  // above it
}

TEST(PlayerDrawingTest, UserStylesOfCosmeticPensCountDevicePixels) {
  TEmfBuilder b;
  // The record ends with the number of style entries, 3, and then the lengths 4, 2 and 6.
  b.Add(rec::ExtCreatePen, TBytes().U32(1).Ints({0, 0, 0, 0}).U32(gdi::PsUserStyle).U32(1).U32(0).U32(0).U32(0)
                               .U32(3).U32(4).U32(2).U32(6));
  // The gaps of a styled line are filled with the background colour unless the mode is
  // transparent.
  b.Add(rec::SelectObject, One(1)).Add(rec::SetBkMode, One(gdi::Transparent));
  b.Add(rec::MoveToEx, Two(200, 500)).Add(rec::LineTo, Two(800, 500));
  const QImage image = Play(b, QSize(100, 100));
  std::string row;
  // Reading starts at column 20, where the line starts. One round is 4 + 2 + 6 = 12 pixels, and an
  // odd number of entries repeats only after two rounds, so 24 columns show the full cycle.
  for (int x = 20; x < 44; ++x) row += image.pixel(x, 50) == kBlack ? '#' : '.';
  // 4 on, 2 off, 6 on, then the odd pattern again with on and off swapped.
  EXPECT_EQ(row, "####..######....##......");
}

TEST(PlayerDrawingTest, InsideFramePensStayInsideTheBox) {
  // Both pens are 100 units wide, 10 image pixels. Centred on the edge at 20, the solid one
  // reaches out to about 15; the inside-frame one has to stay within the box.
  for (std::uint32_t style : {gdi::PsSolid, gdi::PsInsideFrame}) {
    SCOPED_TRACE(style);
    TEmfBuilder b;
    b.Add(rec::CreatePen, TBytes().U32(1).U32(style).Ints({100, 0}).U32(0)).Add(rec::SelectObject, One(1));
    b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::NullBrush)).Add(rec::Rectangle, Box(200, 200, 800, 800));
    const QRect painted = Painted(Play(b, QSize(100, 100)));
    // Even widths cannot centre on a pixel: a pixel of slack on one side.
    if (style == gdi::PsInsideFrame) EXPECT_TRUE(QRect(20, 20, 61, 61).contains(painted)) << painted.x();
    else EXPECT_LT(painted.left(), 19);
  }
}

TEST(PlayerDrawingTest, HatchBrushesHonourTheBackgroundMode) {
  for (std::uint32_t mode : {gdi::Transparent, gdi::Opaque}) {
    SCOPED_TRACE(mode);
    TEmfBuilder b;
    // GDI colours keep red in the lowest byte, so 0x000000FF is red and 0x00FF0000 further down is
    // blue, the other way round from the QRgb values they are compared with.
    b.Add(rec::CreateBrushIndirect, TBytes().U32(1).U32(gdi::BsHatched).U32(0x000000FF).U32(0));  // red horizontal
    b.Add(rec::SelectObject, One(1)).Add(rec::SelectObject, One(gdi::StockFlag | gdi::NullPen));
    b.Add(rec::SetBkMode, One(mode)).Add(rec::SetBkColor, One(0x00FF0000));  // blue background
    b.Add(rec::Rectangle, Box(0, 0, 1000, 1000));
    // Played onto transparency, so that the gaps of the hatch read 0 when nothing was painted
    // there. On a white page, unpainted could not be told from painted white.
    const QImage image = Play(b, QSize(100, 100), {}, 0);
    EXPECT_EQ(image.pixel(5, 3), 0xFFFF0000u);  // the hatch lines lie on row 3 of every 8
    EXPECT_EQ(image.pixel(5, 4), mode == gdi::Opaque ? 0xFF0000FFu : 0u);
  }
}

// A 2 x 2 24-bit bitmap, bottom-up: top row red, green; bottom row blue, white.
TBytes Bitmap2x2() {
  TBytes b;
  // A 40-byte header: 2 x 2 pixels, 24 bits each, uncompressed. A row of 6 bytes is padded to 8,
  // which makes the image size 16.
  b.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).U32(0).U32(0).U32(0).U32(0);
  // Pixels are stored as blue, green, red, and the last two zeros pad the row to a multiple of
  // four bytes.
  b.U8(255).U8(0).U8(0).U8(255).U8(255).U8(255).U8(0).U8(0);  // blue, white
  b.U8(0).U8(0).U8(255).U8(0).U8(255).U8(0).U8(0).U8(0);      // red, green
  return b;
}

// STRETCHDIBITS of Bitmap2x2 into (x, y, w, h), logical units; the source
// rectangle is (sx, 0, sw, 2), by default the whole bitmap.
TBytes StretchDIBits(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx = 0,
                     std::int32_t sw = 2) {
  TBytes r;
  // Offsets count from the start of the record, including its 8 bytes of type and size. The fields
  // end at 80, the 40-byte bitmap header follows and the pixels begin at 120. A change in the
  // fields has to move both offsets.
  r.Ints({0, 0, 0, 0}).Ints({x, y, sx, 0, sw, 2}).U32(80).U32(40).U32(120).U32(16).U32(0).U32(0x00CC0020).Ints({w, h});
  return r.Append(Bitmap2x2());
}

// BITBLT-layout transfers (ALPHABLEND, TRANSPARENTBLT) of Bitmap2x2 into (x, y, w, h).
TBytes BlendLike(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t op) {
  TBytes r;
  // `op` goes where BITBLT has its raster operation. ALPHABLEND reads a blend function from it,
  // with the constant alpha in the third byte, so 0x00800000 is 128 of 255; TRANSPARENTBLT reads
  // the key colour.
  r.Ints({0, 0, 0, 0}).Ints({x, y, w, h}).U32(op).Ints({0, 0}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0);
  r.U32(0).U32(0).U32(108).U32(40).U32(148).U32(16).Ints({2, 2});
  return r.Append(Bitmap2x2());
}

// A source-less BITBLT: a pattern or constant operation on (x, y, w, h).
TBytes PatternBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t rop) {
  TBytes r;
  r.Ints({0, 0, 0, 0}).Ints({x, y, w, h}).U32(rop).Ints({0, 0}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0);
  // Offsets and sizes of zero say that the record carries no bitmap.
  return r.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
}

// PLGBLT of Bitmap2x2: its top-left, top-right and bottom-left corners go to
// `corners` (x, y three times); `maskRows` (bottom row first, as 1-bit rows),
// when given, is a 2 x 2 mask.
TBytes PlgBlt(std::initializer_list<std::int32_t> corners, std::vector<std::uint32_t> maskRows = {}) {
  TBytes r;
  r.Ints({0, 0, 0, 0}).Ints(corners).Ints({0, 0, 2, 2}).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0);
  // The fixed part is 140 bytes long, so the source header sits at 140 and its pixels at 180. An
  // optional mask follows them at 180 + 16 = 196, its 48 bytes being a header and two palette
  // entries.
  r.U32(0).U32(140).U32(40).U32(180).U32(16).Ints({0, 0}).U32(0);
  if (maskRows.empty()) return r.U32(0).U32(0).U32(0).U32(0).Append(Bitmap2x2());
  r.U32(196).U32(48).U32(244).U32(8).Append(Bitmap2x2());
  // One bit per pixel still needs rows of four bytes, so two rows make 8 bytes. Black and white
  // follow the header as the palette.
  r.U32(40).I32(2).I32(2).U16(1).U16(1).U32(0).U32(8).U32(0).U32(0).U32(2).U32(0).U32(0).U32(0xFFFFFF);
  // The first byte of a row holds both pixels from its top bit down: 0x80 sets the left one, 0x40
  // the right one and 0xC0 both.
  for (std::uint32_t row : maskRows) r.U32(row);
  return r;
}

TEST(PlayerBitmapTest, TransfersPlaceScaleMirrorAndMix) {
  struct Case {
    const char* name;
    std::function<void(TEmfBuilder&)> records;
    std::vector<std::pair<QPoint, QRgb>> probes;
  };
  const Case cases[] = {
      {"stretched, top row first", [](TEmfBuilder& b) { b.Add(rec::StretchDIBits, StretchDIBits(0, 0, 1000, 1000)); },
       {{{25, 25}, 0xFFFF0000}, {{75, 25}, 0xFF00FF00}, {{25, 75}, 0xFF0000FF}, {{75, 75}, kWhite}}},
      {"negative width mirrors", [](TEmfBuilder& b) { b.Add(rec::StretchDIBits, StretchDIBits(1000, 0, -1000, 1000)); },
       {{{25, 25}, 0xFF00FF00}, {{75, 25}, 0xFFFF0000}}},
      {"mirrored source running off the bitmap draws only what lies on it",
       // Source columns -1 .. 2 in quarters of the picture, right to left: off, red, green, off.
       [](TEmfBuilder& b) { b.Add(rec::StretchDIBits, StretchDIBits(1000, 0, -1000, 1000, -1, 4)); },
       {{{87, 25}, kWhite}, {{62, 25}, 0xFFFF0000}, {{37, 25}, 0xFF00FF00}, {{12, 25}, kWhite}, {{62, 75}, 0xFF0000FF}}},
      {"unscaled copy keeps its pixel size",
       [](TEmfBuilder& b) {
         TBytes r;
         // The bitmap must fill 2 x 2 image pixels, although one image pixel stands for ten device
         // pixels: scaled with the picture it would be a fifth of a pixel wide. The last two
         // numbers are the first scan line, 0, and the number of lines, 2.
         r.Ints({0, 0, 0, 0}).Ints({0, 0, 0, 0, 2, 2}).U32(76).U32(40).U32(116).U32(16).U32(0).U32(0).U32(2);
         b.Add(rec::SetDIBitsToDevice, r.Append(Bitmap2x2()));
       },
       {{{0, 0}, 0xFFFF0000}, {{1, 1}, kWhite}, {{2, 2}, kWhite}, {{2, 0}, kWhite}}},
      {"a band of scan lines lands where its rows belong",
       [](TEmfBuilder& b) {
         // A 2 x 4 bottom-up bitmap of which the record carries scans 2 and 3, its top half.
         TBytes r;
         r.Ints({0, 0, 0, 0}).Ints({0, 0, 0, 0, 2, 4}).U32(76).U32(40).U32(116).U32(16).U32(0).U32(2).U32(2);
         TBytes band = Bitmap2x2();
         std::vector<std::uint8_t> bytes = band.Data();
         // The height field begins at byte 8, after the header's size and width, and its low byte
         // is enough for a 4. The pixel data still holds two rows, fewer than the header
         // announces.
         bytes[8] = 4;  // header height 4
         for (std::uint8_t v : bytes) r.U8(v);
         b.Add(rec::SetDIBitsToDevice, r);
       },
       {{{0, 0}, 0xFFFF0000}, {{1, 0}, 0xFF00FF00}, {{0, 1}, 0xFF0000FF}, {{0, 2}, kWhite}, {{0, 3}, kWhite}}},
      {"transparent colour leaves the background",
       [](TEmfBuilder& b) {
         // The page is painted black first, so that a pixel left out shows as black and cannot be
         // mistaken for the white of the page or the bitmap.
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
         b.Add(rec::TransparentBlt, BlendLike(0, 0, 1000, 1000, 0x0000FF00));  // green is the key
       },
       {{{25, 25}, 0xFFFF0000}, {{75, 25}, kBlack}}},
      {"constant alpha blends half", [](TEmfBuilder& b) { b.Add(rec::AlphaBlend, BlendLike(0, 0, 1000, 1000, 0x00800000)); },
       {{{75, 75}, kWhite}}},
      {"pattern copy fills with the brush",
       [](TEmfBuilder& b) {
         // The transfer covers the left half only; the second probe checks that it stops there.
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::BitBlt, PatternBlt(0, 0, 500, 1000, 0x00F00021));
       },
       {{{25, 50}, kBlack}, {{75, 50}, kWhite}}},
      {"mask keeps the destination where it is 0",
       [](TEmfBuilder& b) {
         // Two logical units fill the picture, so the unstretched 2 x 2 source does too.
         b.Add(rec::SetMapMode, One(gdi::MmAnisotropic)).Add(rec::SetWindowExtEx, Two(2, 2));
         b.Add(rec::SetViewportExtEx, Two(1000, 1000));
         TBytes r;
         // The top byte of the operation, 0xAA, applies where the mask is 0 and leaves the
         // destination alone; the rest copies the source where the mask is 1.
         r.Ints({0, 0, 0, 0}).Ints({0, 0, 2, 2}).U32(0xAACC0020).Ints({0, 0});
         r.F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(0).U32(0).U32(128).U32(40).U32(168).U32(16);
         r.Ints({0, 0}).U32(0).U32(184).U32(48).U32(232).U32(8).Append(Bitmap2x2());
         r.U32(40).I32(2).I32(2).U16(1).U16(1).U32(0).U32(8).U32(0).U32(0).U32(2).U32(0).U32(0).U32(0xFFFFFF);
         // Green and blue are the masked pixels, and both probes for them expect the white page.
         // The bottom right pixel is not probed, since the source is white there too.
         r.U32(0x40).U32(0x80);  // bottom row 0 1, top row 1 0
         b.Add(rec::MaskBlt, r);
       },
       {{{25, 25}, 0xFFFF0000}, {{75, 25}, kWhite}, {{25, 75}, kWhite}}},
      {"destination inverted", [](TEmfBuilder& b) { b.Add(rec::BitBlt, PatternBlt(0, 0, 1000, 1000, 0x00550009)); },
       {{{50, 50}, kBlack}}},
      {"parallelogram turned a quarter: the source's rows run down, its columns to the left",
       [](TEmfBuilder& b) {
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
         // Moving along a source row goes down the page, and moving down the source goes left.
         // Red, a quarter along both ways, lands at (700 - 150, 100 + 150) = (550, 250), which is
         // image pixel (55, 25).
         b.Add(rec::PlgBlt, PlgBlt({700, 100, 700, 700, 100, 100}));
       },
       {{{55, 25}, 0xFFFF0000}, {{55, 55}, 0xFF00FF00}, {{25, 25}, 0xFF0000FF}, {{25, 55}, kWhite},
        {{85, 25}, kBlack}, {{55, 85}, kBlack}}},
      {"sheared parallelogram",
       [](TEmfBuilder& b) {
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
         // The fourth corner follows from the other three: (500 + 300 - 100, 100 + 500 - 100) =
         // (700, 500). The two black probes lie inside the bounding box but outside the slanted
         // sides, so filling the box would fail.
         b.Add(rec::PlgBlt, PlgBlt({100, 100, 500, 100, 300, 500}));
       },
       {{{25, 20}, 0xFFFF0000}, {{45, 20}, 0xFF00FF00}, {{35, 40}, 0xFF0000FF}, {{55, 40}, kWhite},
        {{15, 45}, kBlack}, {{70, 20}, kBlack}}},
      {"parallelogram with a mask keeps the destination where it is 0",
       [](TEmfBuilder& b) {
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
         // The bottom row keeps both pixels and the top row just the right one, so red, at the top
         // left, leaves the black below it showing.
         b.Add(rec::PlgBlt, PlgBlt({700, 100, 700, 700, 100, 100}, {0xC0, 0x40}));  // red masked out
       },
       {{{55, 25}, kBlack}, {{55, 55}, 0xFF00FF00}, {{25, 25}, 0xFF0000FF}}},
      {"parallelogram whose sides are longer than an integer",
       // Each source column is 2e9 units wide; the window shows half of each.
       [](TEmfBuilder& b) {
         b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::BlackBrush)).Add(rec::Rectangle, Box(0, 0, 1000, 1000));
         b.Add(rec::SetMapMode, One(gdi::MmAnisotropic)).Add(rec::SetWindowOrgEx, Two(-1000000000, 0));
         b.Add(rec::SetWindowExtEx, Two(2000000000, 1000)).Add(rec::SetViewportExtEx, Two(1000, 1000));
         // The top side runs from -2e9 to 2e9, a length of 4e9 that a signed 32-bit difference
         // cannot hold. The window spans -1e9 .. 1e9, so the border between the two columns, at x
         // = 0, falls in the middle of the image.
         b.Add(rec::PlgBlt, PlgBlt({-2000000000, 0, 2000000000, 0, -2000000000, 1000}));
       },
       {{{25, 25}, 0xFFFF0000}, {{75, 25}, 0xFF00FF00}, {{25, 75}, 0xFF0000FF}, {{75, 75}, kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEmfBuilder b;
    // Without an outline, the black rectangles some cases paint as their ground are pure brush.
    b.Add(rec::SelectObject, One(gdi::StockFlag | gdi::NullPen));
    c.records(b);
    const QImage image = Play(b, QSize(100, 100));
    for (const auto& [at, colour] : c.probes) EXPECT_EQ(image.pixel(at), colour) << at.x() << "," << at.y();
  }
  // Half of red over white.
  TEmfBuilder b;
  b.Add(rec::AlphaBlend, BlendLike(0, 0, 1000, 1000, 0x00800000));
  const QColor blended = Play(b, QSize(100, 100)).pixelColor(25, 25);
  // Red has no green, so what remains is the white page's share: 255 - 128 = 127. The tolerance
  // covers rounding in the blend, while red is full in both colours and has to stay exact.
  EXPECT_NEAR(blended.green(), 127, 2);
  EXPECT_EQ(blended.red(), 255);
}

TEST(PlayerTextTest, AlignmentPlacesTheTextAroundItsReferencePoint) {
  struct Case {
    const char* name;
    std::uint32_t align;
    std::function<bool(const QRect&)> placed;
  };
  // The reference point (500, 500) falls on pixel 100 of the 200 x 200 image, and the em of 200
  // units is 40 pixels. The ranges allow for side bearings and for the space above and below
  // capitals, which varies with the font.
  const Case cases[] = {
      {"top left", 0, [](const QRect& r) { return r.left() >= 100 && r.top() >= 100 && r.top() <= 110; }},
      {"right", gdi::TaRight, [](const QRect& r) { return r.right() < 100 && r.right() >= 90; }},
      {"centre", gdi::TaCenter, [](const QRect& r) { return std::abs(r.center().x() - 100) <= 3; }},
      {"bottom", gdi::TaBottom, [](const QRect& r) { return r.bottom() < 100 && r.bottom() >= 85; }},
      {"baseline", gdi::TaBaseline, [](const QRect& r) { return r.bottom() <= 100 && r.bottom() >= 97; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBytes font;
    font.U32(1).Ints({-200, 0, 0, 0, 400}).U32(0).U32(0);
    for (char16_t ch : std::u16string(u"Arial")) font.U16(ch);
    // The face name is a fixed field of 32 UTF-16 units, so the five letters are filled up with 27
    // zeros.
    for (int i = 5; i < 32; ++i) font.U16(0);
    TBytes text;
    text.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).Ints({500, 500}).U32(2).U32(76).U32(0).Ints({0, 0, 0, 0}).U32(0);
    // H has straight edges and no descender, so the lowest painted row marks the baseline. Bottom
    // alignment therefore leaves a gap as deep as the font's descent below the letters.
    text.U16('H').U16('H');
    TEmfBuilder b;
    b.Add(rec::ExtCreateFontIndirectW, font).Add(rec::SelectObject, One(1)).Add(rec::SetBkMode, One(gdi::Transparent));
    b.Add(rec::SetTextAlign, One(c.align)).Add(rec::ExtTextOutW, text);
    const QRect painted = Painted(Play(b, QSize(200, 200)));
    ASSERT_FALSE(painted.isNull());
    EXPECT_TRUE(c.placed(painted)) << painted.x() << "," << painted.y() << " " << painted.width() << "x"
                                   << painted.height();
  }
}

}  // namespace
}  // namespace orvix::emf
