// Complex scripts under EXTTEXTOUTW: shaped and ordered as Qt's own text
// layout draws the same string in the same font, with and without a spacing
// array; CJK letters the named face lacks come from a fallback font.

#include "tests/support/image_compare.h"
#include "playback_helpers.h"

#include "../emf_test_bytes.h"
#include "emf/emf_picture.h"
#include "emf/emf_records.h"
#include "emf/player/font_mapping.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvix::emf {
namespace {

using test::TBytes;
using test::TEmfBuilder;

// The picture's 1000 logical units across a 200-pixel image: five units a pixel.
constexpr double kScale = 0.2;
const QSize kImage(200, 200);
const QPointF kBaseline(20, 120);  // (100, 600) logical

TEmfFont LogicalFont(const std::u16string& face) {
  TEmfFont font;
  font.Height = -200;  // 40 px
  font.Weight = 400;
  font.Quality = gdi::NonAntialiasedQuality;  // aliased: the comparison is of glyphs, not of blends
  font.FaceName = face;
  return font;
}

// A picture drawing `text` at the baseline in `face`, with `dx` (logical units) when not empty.
std::vector<std::uint8_t> Picture(const std::u16string& face, const std::u16string& text, const std::vector<int>& dx) {
  TBytes font;
  font.U32(1).Ints({-200, 0, 0, 0, 400}).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(gdi::NonAntialiasedQuality).U8(0);
  for (char16_t ch : face) font.U16(ch);
  for (std::size_t i = face.size(); i < 32; ++i) font.U16(0);
  const std::uint32_t chars = std::uint32_t(text.size());
  const std::uint32_t offString = 76, offDx = dx.empty() ? 0 : offString + (chars * 2 + 3) / 4 * 4;
  TBytes record;
  record.Ints({0, 0, 0, 0}).U32(1).F32(0).F32(0).Ints({100, 600}).U32(chars).U32(offString).U32(0);
  record.Ints({0, 0, 0, 0}).U32(offDx);
  for (char16_t ch : text) record.U16(ch);
  record.Pad();
  for (int d : dx) record.I32(d);
  TEmfBuilder b;
  b.Add(rec::ExtCreateFontIndirectW, font).Add(rec::SelectObject, TBytes().U32(1));
  b.Add(rec::SetBkMode, TBytes().U32(gdi::Transparent)).Add(rec::SetTextAlign, TBytes().U32(gdi::TaBaseline));
  b.Add(rec::ExtTextOutW, record);
  return b.Bytes();
}

QImage Blank() {
  QImage image(kImage, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QFont QtFont(const std::u16string& face) {
  QFont font = MappedFont(LogicalFont(face), kScale, kScale).Font;
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Qt's own layout of the string.
QImage QtDrawn(const std::u16string& face, const QString& text) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(QtFont(face));
  painter.setPen(Qt::black);
  painter.drawText(kBaseline, text);
  return image;
}

// The string as the player drew it before: letter by letter in logical order.
QImage LetterByLetter(const std::u16string& face, const QString& text) {
  QImage image = Blank();
  QPainter painter(&image);
  const QFont font = QtFont(face);
  painter.setFont(font);
  painter.setPen(Qt::black);
  QPointF at = kBaseline;
  for (QChar ch : text) {
    painter.drawText(at, QString(ch));
    at.rx() += QFontMetricsF(font).horizontalAdvance(ch);
  }
  return image;
}

// Qt's advance of each character in logical order, in logical units: what a
// producer that shaped the string itself writes as the spacing array.
std::vector<int> QtAdvances(const std::u16string& face, const QString& text) {
  QTextLayout layout(text, QtFont(face));
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  std::vector<int> dx;
  for (int i = 0; i < text.size(); ++i)
    dx.push_back(int(std::lround(std::abs(line.cursorToX(i + 1) - line.cursorToX(i)) / kScale)));
  return dx;
}

TEST(ComplexTextTest, ShapedAndOrderedAsQtsLayoutDrawsThem) {
  struct Case {
    const char* name;
    std::u16string text;
    bool spacing;
  };
  const Case cases[] = {
      {"Arabic joined", u"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645", false},
      {"Arabic joined, spacing array", u"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645", true},
      {"Hebrew right to left", u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", false},
      {"Hebrew right to left, spacing array", u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", true},
  };
  const std::u16string face = u"DejaVu Sans";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QString::fromStdU16String(c.text);
    const auto bytes = Picture(face, c.text, c.spacing ? QtAdvances(face, text) : std::vector<int>{});
    const QImage ours = orvix::test::PlayOnWhite(*TEmfPicture::Parse(bytes), kImage);
    const QImage qt = QtDrawn(face, text);
    EXPECT_GE(orvix::test::CompareImages(ours, qt).Worst(), 0.97);
    // The comparison tells: the letters one by one in logical order are far from it.
    EXPECT_LT(orvix::test::CompareImages(LetterByLetter(face, text), qt).Worst(), 0.8);
  }
}

TEST(ComplexTextTest, CjkLettersTheFaceLacksComeFromAFallbackFont) {
  const std::u16string text = u"\u65e5\u672c\u8a9e\u306e\u6587";
  const std::u16string face = u"Liberation Sans";
  std::vector<int> dx(text.size(), 200);  // a 40-pixel cell each, as producers of CJK write them
  const QImage ours = orvix::test::PlayOnWhite(*TEmfPicture::Parse(Picture(face, text, dx)), kImage);
  // Each letter drawn in its cell by Qt from the fallback font.
  QImage expected = Blank();
  {
    QPainter painter(&expected);
    painter.setFont(QtFont(face));
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < text.size(); ++i)
      painter.drawText(kBaseline + QPointF(40.0 * double(i), 0), QString(QChar(text[i])));
  }
  EXPECT_GE(orvix::test::CompareImages(ours, expected).Worst(), 0.97);
  // Not the font's boxes for missing letters.
  QImage boxes = Blank();
  {
    QPainter painter(&boxes);
    QFont unmerged = QtFont(face);
    unmerged.setStyleStrategy(QFont::StyleStrategy(unmerged.styleStrategy() | QFont::NoFontMerging));
    painter.setFont(unmerged);
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < text.size(); ++i)
      painter.drawText(kBaseline + QPointF(40.0 * double(i), 0), QString(QChar(text[i])));
  }
  EXPECT_LT(orvix::test::CompareImages(ours, boxes).Worst(), 0.5);
}

}  // namespace
}  // namespace orvix::emf
