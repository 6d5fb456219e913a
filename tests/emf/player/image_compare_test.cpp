// The agreement measure itself: golden-image tests rest on it.

#include "image_compare.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvix::test {
namespace {

QImage Blank(QRgb colour = qRgb(255, 255, 255), int w = 20, int h = 10) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST(ImageCompareTest, SmallShiftsAndColourNoiseStillAgree) {
  struct Case {
    const char* name;
    int dx;
    int dy;
    int colourShift;
    double expected;
  };
  // An 8x4 black block on white; 200 pixels in all.
  const Case cases[] = {
      {"identical", 0, 0, 0, 1.0},
      {"one pixel right", 1, 0, 0, 1.0},
      {"one pixel diagonally", 1, 1, 0, 1.0},
      {"colour within tolerance", 0, 0, 32, 1.0},
      // Two pixels off: the block's first column misses (4 px), and so does the
      // white column just past it, except at the rows whose neighbours are white (2 px).
      {"two pixels right", 2, 0, 0, 1.0 - 6.0 / 200},
      // Just past the tolerance every block pixel misses.
      {"colour past tolerance", 0, 0, 33, 1.0 - 32.0 / 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage a = Blank();
    QImage b = Blank();
    QPainter(&a).fillRect(4, 3, 8, 4, Qt::black);
    QPainter(&b).fillRect(4 + c.dx, 3 + c.dy, 8, 4, QColor(c.colourShift, c.colourShift, c.colourShift));
    const ImageAgreement r = CompareImages(a, b);
    EXPECT_TRUE(r.sameSize);
    EXPECT_DOUBLE_EQ(r.Worst(), c.expected);
  }
}

TEST(ImageCompareTest, ThinLineMissingFromOneSideIsFoundFromThatSideOnly) {
  QImage a = Blank();
  QImage b = Blank();
  QPainter(&b).fillRect(0, 5, 20, 1, Qt::red);
  const ImageAgreement r = CompareImages(a, b);
  // Every white pixel of `a` has a white neighbour in `b`; the red line does not.
  EXPECT_DOUBLE_EQ(r.forward, 1.0);
  EXPECT_EQ(r.backwardMisses, 20);
  EXPECT_DOUBLE_EQ(r.Worst(), 1.0 - 20.0 / 200);
}

TEST(ImageCompareTest, FormatsCompareByColourAndAlphaCounts) {
  QImage rgb = Blank(qRgb(10, 20, 30));
  QImage argb = rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_DOUBLE_EQ(CompareImages(rgb, argb).Worst(), 1.0);

  QImage transparent(rgb.size(), QImage::Format_ARGB32);
  transparent.fill(Qt::transparent);
  EXPECT_DOUBLE_EQ(CompareImages(rgb, transparent).Worst(), 0.0);
}

TEST(ImageCompareTest, DifferentSizesNeverAgree) {
  const ImageAgreement r = CompareImages(Blank(), Blank(qRgb(255, 255, 255), 21, 10));
  EXPECT_FALSE(r.sameSize);
  EXPECT_DOUBLE_EQ(r.Worst(), 0.0);
  EXPECT_TRUE(DiffImage(Blank(), Blank(qRgb(255, 255, 255), 10, 20)).isNull());
}

TEST(ImageCompareTest, DiffImageMarksEachSideInItsOwnColour) {
  QImage a = Blank();
  QImage b = Blank();
  QPainter(&a).fillRect(0, 0, 1, 1, Qt::black);  // only in a
  QPainter(&b).fillRect(19, 9, 1, 1, Qt::black);  // only in b
  const QImage diff = DiffImage(a, b);
  EXPECT_EQ(diff.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(diff.pixel(19, 9), qRgb(0, 0, 255));
  EXPECT_EQ(qRed(diff.pixel(10, 5)), qBlue(diff.pixel(10, 5)));  // agreement stays grey

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("diff.png");
  ASSERT_TRUE(SaveDiffImage(a, b, path));
  EXPECT_EQ(QImage(path).pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace orvix::test
