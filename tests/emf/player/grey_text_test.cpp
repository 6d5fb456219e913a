// GDI's grey text blend against the reference renderer's pixels: the ramp
// of each level on both sides, and the ink of played strings.

#include "playback_helpers.h"

#include "emf/emf_picture.h"
#include "emf/player/grey_text.h"
#include "emf/writer/emf_writer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvix::test {
namespace {

using emf::GreyBlend;
using emf::GreyLevel;

const QString kCaseDir = QStringLiteral(ORVIX_SOURCE_DIR "/tests/emf/data/cases");

TEST(GreyTextTest, CoverageIsCutToSeventeenLevelsWithTheFirstDropped) {
  EXPECT_EQ(GreyLevel(0), 0);
  EXPECT_EQ(GreyLevel(23), 0);   // level 1
  EXPECT_EQ(GreyLevel(24), 2);   // (24 * 16 + 128) >> 8
  EXPECT_EQ(GreyLevel(128), 8);
  EXPECT_EQ(GreyLevel(247), 15);
  EXPECT_EQ(GreyLevel(248), 16);
  EXPECT_EQ(GreyLevel(255), 16);
}

// The colours of grey_text.png (the reference renderer) at levels 2 to 16:
// black text on white, and white text on the fill (30, 60, 90), by channel.
TEST(GreyTextTest, EachLevelGivesTheReferencePixels) {
  constexpr std::array<int, 15> kBlackOnWhite = {240, 233, 225, 217, 208, 199, 189, 178, 167, 154, 140, 124, 104, 77, 0};
  constexpr std::array<std::array<int, 3>, 15> kWhiteOnFill = {{{122, 140, 158}, {140, 155, 171}, {154, 168, 181},
                                                               {166, 178, 190}, {178, 188, 199}, {188, 197, 206},
                                                               {197, 205, 213}, {206, 213, 219}, {214, 220, 225},
                                                               {222, 226, 231}, {229, 233, 236}, {236, 239, 241},
                                                               {242, 244, 246}, {249, 250, 251}, {255, 255, 255}}};
  constexpr std::array<int, 3> kFill = {30, 60, 90};
  for (int level = 2; level <= 16; ++level) {
    EXPECT_EQ(GreyBlend(255, 0, level), kBlackOnWhite[std::size_t(level - 2)]) << "level " << level;
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(GreyBlend(kFill[c], 255, level), kWhiteOnFill[std::size_t(level - 2)][c]) << "level " << level;
  }
  EXPECT_EQ(GreyBlend(255, 0, 0), 255);
  EXPECT_EQ(GreyBlend(30, 255, 0), 30);
}

// Ink of a half of the picture: how far its pixels are from the background, summed.
double Ink(const QImage& image, bool lowerHalf, QRgb background) {
  double ink = 0;
  const int from = lowerHalf ? image.height() / 2 : 0, to = lowerHalf ? image.height() : image.height() / 2;
  for (int y = from; y < to; ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      ink += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
             std::abs(qBlue(p) - qBlue(background));
    }
  return ink;
}

// Played at two sizes, the strings carry the reference's ink on both sides:
// a linear blend carries about a quarter more on black text and less on white.
TEST(GreyTextTest, PlayedStringsCarryTheReferencesInk) {
  const auto picture = emf::TEmfPicture::Parse(ReadBytes(kCaseDir + "/grey_text.emf"));
  for (const char* reference : {"grey_text.png", "grey_text_800x600.png"}) {
    const QImage expected = QImage(kCaseDir + "/reference/" + reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << reference;
    const QImage actual = PlayOnWhite(*picture, expected.size());
    for (const bool lower : {false, true}) {
      const QRgb background = lower ? qRgb(30, 60, 90) : qRgb(255, 255, 255);
      const double ours = Ink(actual, lower, background), theirs = Ink(expected, lower, background);
      EXPECT_NEAR(ours / theirs, 1.0, 0.03) << reference << (lower ? " white on the fill" : " black on white");
    }
  }
}

// A label's pixels do not hang on the labels before it: the buffers, fonts
// and glyphs kept from string to string (the same string in another face,
// a string that starts like the last one, a size met again) give each label
// the pixels it has alone.
TEST(GreyTextTest, ALabelDrawsAsItDoesAlone) {
  struct TLabel {
    std::u16string Face;
    std::int32_t Height;
    std::u16string Text;
  };
  const std::vector<TLabel> labels = {{u"DejaVu Sans", -40, u"Жук"},     {u"DejaVu Serif", -40, u"Жук"},
                                      {u"DejaVu Serif", -40, u"Жуки"},   {u"DejaVu Sans", -60, u"Жуки"},
                                      {u"DejaVu Sans", -60, u"Жуки жук"}, {u"DejaVu Sans", -40, u"Жук"}};
  constexpr std::int32_t kRow = 160;  // logical units a label's row takes
  const QSize size(500, 1000);
  // The labels [first, last) each on its row, the picture's corners marked
  // so that every picture maps alike.
  const auto draw = [&](std::size_t first, std::size_t last) {
    emf::TEmfWriter w(emf::TEmfPictureSetup{});
    w.Rectangle({0, 0, 2, 2});
    w.Rectangle({997, 997, 999, 999});
    w.SetTextAlign(emf::text_align::kLeft | emf::text_align::kBaseline);
    for (std::size_t i = first; i < last; ++i) {
      emf::TEmfLogFont font;
      font.FaceName = labels[i].Face;
      font.Height = labels[i].Height;
      font.Smoothed = true;
      w.SelectObject(w.CreateFont(font));
      w.TextOut({20, std::int32_t(i) * kRow + 100}, labels[i].Text);
    }
    const auto picture = emf::TEmfPicture::TryParse(w.Finish()).Picture;
    return picture ? PlayOnWhite(*picture, size) : QImage();
  };
  const QImage together = draw(0, labels.size());
  ASSERT_FALSE(together.isNull());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const QImage alone = draw(i, i + 1);
    ASSERT_FALSE(alone.isNull());
    const int top = int(i) * kRow * size.height() / 1000, bottom = int(i + 1) * kRow * size.height() / 1000;
    int differing = 0, inked = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < size.width(); ++x) {
        differing += together.pixel(x, y) != alone.pixel(x, y);
        inked += alone.pixel(x, y) != qRgb(255, 255, 255);
      }
    EXPECT_EQ(differing, 0) << "label " << i;
    EXPECT_GT(inked, 0) << "label " << i;
  }
}

}  // namespace
}  // namespace orvix::test
