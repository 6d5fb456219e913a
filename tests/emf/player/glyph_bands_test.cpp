// A halo (text drawn into a path, stroked with a wide round pen) is drawn
// glyph by glyph from shared bands: it must give the pixels of stroking the
// whole path, at every size and turned.

#include "tests/support/image_compare.h"
#include "playback_helpers.h"

#include "emf/emf_picture.h"
#include "emf/writer/emf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace orvix::emf {
namespace {

// Two labels with halos, played onto 500 x 500 pixels (half a logical unit
// each). A stray line in the path, far outside the picture, makes the player
// stroke the whole path instead.
std::vector<std::uint8_t> Haloed(std::int32_t height, std::int32_t width, std::int32_t escapement, bool strayLine) {
  TEmfWriter w(TEmfPictureSetup{});
  TEmfLogFont font;
  font.Height = height;
  font.Escapement = escapement;
  font.Smoothed = true;
  w.SelectObject(w.CreateFont(font));
  w.SelectObject(w.CreateGeometricPen(width, {255, 0, 0}));
  w.SetTextAlign(text_align::kLeft | text_align::kBaseline);
  w.SetTextColor({0, 0, 0});
  for (const TPoint at : {TPoint{80, 300}, TPoint{120, 700}}) {
    w.BeginPath();
    w.TextOut(at, u"Вага Ёж");
    if (strayLine) w.Polyline({{-5000, -5000}, {-4990, -5000}});
    w.EndPath();
    w.StrokePath();
    w.TextOut(at, u"Вага Ёж");
  }
  return w.Finish();
}

TEST(GlyphBandsTest, AHaloDrawsThePixelsOfStrokingTheWholeTextPath) {
  const struct {
    std::int32_t height, width, escapement;
  } cases[] = {{-24, 8, 0}, {-80, 20, 0}, {-400, 80, 0}, {-80, 20, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " / " + std::to_string(c.width) + " / " + std::to_string(c.escapement));
    const QImage banded = test::PlayOnWhite(*TEmfPicture::Parse(Haloed(c.height, c.width, c.escapement, false)), {500, 500});
    const QImage stroked = test::PlayOnWhite(*TEmfPicture::Parse(Haloed(c.height, c.width, c.escapement, true)), {500, 500});
    const test::ImageAgreement agreement = test::CompareImages(banded, stroked);
    EXPECT_GT(agreement.Worst(), 0.995) << agreement.forward << " / " << agreement.backward;
    int red = 0;
    for (int y = 0; y < banded.height(); ++y)
      for (int x = 0; x < banded.width(); ++x) red += banded.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, 500);  // the halo is drawn at all
  }
}

}  // namespace
}  // namespace orvix::emf
