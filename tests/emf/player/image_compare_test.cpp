// The agreement measure itself: golden-image tests rest on it.

#include "tests/support/image_compare.h"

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
    double drawn;  // expected share over the pixels drawn in either image
    double whole;  // and over the whole 200-pixel image
  };
  // An 8x4 black block on white.
  const Case cases[] = {
      {"identical", 0, 0, 0, 1.0, 1.0},
      {"one pixel right", 1, 0, 0, 1.0, 1.0},
      {"one pixel diagonally", 1, 1, 0, 1.0, 1.0},
      {"colour within tolerance", 0, 0, 32, 1.0, 1.0},
      // Two pixels off: the block's first column misses (4 px), and so does the
      // white column just past it, except at the rows whose neighbours are
      // white (2 px); 40 pixels are drawn in one image or the other.
      {"two pixels right", 2, 0, 0, 1.0 - 6.0 / 40, 1.0 - 6.0 / 200},
      // Just past the tolerance every block pixel misses.
      {"colour past tolerance", 0, 0, 33, 0.0, 1.0 - 32.0 / 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage a = Blank();
    QImage b = Blank();
    QPainter(&a).fillRect(4, 3, 8, 4, Qt::black);
    QPainter(&b).fillRect(4 + c.dx, 3 + c.dy, 8, 4, QColor(c.colourShift, c.colourShift, c.colourShift));
    const ImageAgreement r = CompareImages(a, b);
    EXPECT_TRUE(r.sameSize);
    EXPECT_DOUBLE_EQ(r.Worst(), c.drawn);
    EXPECT_DOUBLE_EQ(r.WholeWorst(), c.whole);
  }
}

TEST(ImageCompareTest, WithoutReachEveryPixelMustLandInPlace) {
  QImage a = Blank();
  QImage b = Blank();
  QPainter(&a).fillRect(4, 3, 8, 4, Qt::black);
  QPainter(&b).fillRect(4, 3, 7, 4, Qt::black);  // one column short
  EXPECT_DOUBLE_EQ(CompareImages(a, b).Worst(), 1.0);
  EXPECT_DOUBLE_EQ(CompareImages(a, b, kColourTolerance, qRgb(255, 255, 255), 0).Worst(), 1.0 - 4.0 / 32);
}

TEST(ImageCompareTest, SparsePictureMissingPartOfItsDrawingFails) {
  // Thin strokes over a large white page, like labels on a map: the whole-image
  // share barely moves when part of the drawing is missing, the drawn share does.
  QImage full = Blank(qRgb(255, 255, 255), 400, 200);
  {
    QPainter painter(&full);
    for (int y = 10; y < 200; y += 20)
      for (int x = 5; x < 400; x += 25) painter.fillRect(x, y, 12, 2, Qt::black);
  }
  struct Case {
    const char* name;
    QRect blanked;
    double missing;  // share of the drawing blanked
  };
  const Case cases[] = {
      {"right half", QRect(200, 0, 200, 200), 0.5},
      {"bottom right quarter", QRect(200, 100, 200, 100), 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage part = full.copy();
    QPainter(&part).fillRect(c.blanked, Qt::white);
    const ImageAgreement r = CompareImages(full, part);
    EXPECT_GT(r.WholeWorst(), 0.97);  // what used to pass
    EXPECT_NEAR(r.Worst(), 1 - c.missing, 0.03);
    EXPECT_DOUBLE_EQ(r.backward, 1.0);  // what is left is all correct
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
  EXPECT_EQ(r.drawn, 20);
  EXPECT_DOUBLE_EQ(r.Worst(), 0.0);
  EXPECT_DOUBLE_EQ(r.WholeWorst(), 1.0 - 20.0 / 200);
}

TEST(ImageCompareTest, BlankImagesAgreeOnAnyBackground) {
  EXPECT_DOUBLE_EQ(CompareImages(Blank(), Blank()).Worst(), 1.0);
  const QRgb grey = qRgb(128, 128, 128);
  QImage a = Blank(grey), b = Blank(grey);
  QPainter(&b).fillRect(0, 0, 10, 10, Qt::black);
  const ImageAgreement r = CompareImages(a, b, kColourTolerance, grey);
  EXPECT_EQ(r.drawn, 100);
  EXPECT_DOUBLE_EQ(r.backward, 0.0);
  EXPECT_NEAR(r.forward, 10.0 / 100, 1e-9);  // grey matches only beside the grey half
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
