// The hints painted into a picture, as the map's quick information does:
// where the bubble's tail points, its dithered shadow, and the plain box.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QToolTip>

#include "ui/hint_manager.h"
#include "ui/hint_painting.h"

namespace orvix {
namespace {

constexpr QRgb kBackground = 0xFF40A040;  // a colour no hint uses

QImage Canvas(QSize size = {400, 200}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kBackground);
  return image;
}

// The bounding box of the pixels that differ from the background.
QRect Painted(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kBackground) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(DrawOvalHint, TailPointsAtTheAnchorOnEitherSide) {
  THintManager manager;
  const QColor line = QToolTip::palette().color(QPalette::ToolTipText);
  ASSERT_LT(qGray(line.rgb()) + 64, qGray(kBackground));
  struct TCase {
    int X, Y;
    QPoint Tip;  // the tail's tip pixel
    bool BoxRightOfAnchor;
  } cases[] = {
      {40, 60, {40 + 4 + 5, 60}, true},    // room on the right: the box starts at the anchor
      {380, 60, {380 - 1, 60}, false},     // near the right edge: the box ends there, tail turned
  };
  for (const TCase& c : cases) {
    QImage image = Canvas();
    {
      QPainter p(&image);
      DrawOvalHint(c.X, c.Y, QStringLiteral("Франция|страна"), image.rect(), p);
    }
    const QRect box = Painted(image);
    ASSERT_FALSE(box.isEmpty()) << c.X;
    EXPECT_EQ(box.top(), c.Y) << c.X;  // the tip is the highest point
    if (c.BoxRightOfAnchor)
      EXPECT_GE(box.left(), c.X) << c.X;
    else
      EXPECT_LE(box.right(), c.X) << c.X;
    // The tip itself is drawn in the outline's dark colour.
    EXPECT_LT(qGray(image.pixel(c.Tip)), qGray(line.rgb()) + 64) << c.X;
  }
}

TEST(DrawOvalHint, ShadowIsACleanCheckerboardOfBlackPixels) {
  THintManager manager;
  manager.SetShadowSize(6);
  QImage image = Canvas();
  {
    QPainter p(&image);
    DrawOvalHint(40, 60, QStringLiteral("Германия"), image.rect(), p);
  }
  const QRect box = Painted(image);
  // Below the bubble's ellipse only the shadow is painted: black pixels on
  // one diagonal parity, the background untouched on the other.
  int black = 0;
  int parity = -1;
  for (int y = box.bottom() - 5; y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb px = image.pixel(x, y);
      if (px == kBackground) continue;
      ASSERT_EQ(px, 0xFF000000u) << x << "," << y << ": only black or the map below the bubble";
      if (parity < 0) parity = (x + y) % 2;
      EXPECT_EQ((x + y) % 2, parity) << x << "," << y;
      ++black;
    }
  EXPECT_GT(black, 20);
}

TEST(DrawOvalHint, TextIsWrappedToAThirdOfTheClientWidth) {
  THintManager manager;
  const QString text = QStringLiteral("Река Дунай течёт через десять стран Европы и впадает в Чёрное море");
  QImage wide = Canvas({1200, 400}), narrow = Canvas({450, 400});
  for (QImage* image : {&wide, &narrow}) {
    QPainter p(image);
    DrawOvalHint(10, 10, text, image->rect(), p);
  }
  const QRect w = Painted(wide), n = Painted(narrow);
  EXPECT_LT(n.width(), w.width());
  EXPECT_GT(n.height(), w.height());
  EXPECT_LE(n.width(), 450);
}

TEST(DrawOvalHint, WithoutPictureTheBubbleIsNarrower) {
  THintManager manager;
  QImage with = Canvas(), without = Canvas();
  {
    QPainter p(&with);
    DrawOvalHint(10, 10, QStringLiteral("Рим"), with.rect(), p);
  }
  manager.SetShowImage(false);
  {
    QPainter p(&without);
    DrawOvalHint(10, 10, QStringLiteral("Рим"), without.rect(), p);
  }
  EXPECT_LT(Painted(without).width(), Painted(with).width());
}

TEST(DrawHintBox, FramesTheUnwrappedTextAtTheAnchor) {
  const QColor line = QToolTip::palette().color(QPalette::ToolTipText);
  const QColor fill = QToolTip::palette().color(QPalette::ToolTipBase);
  QImage one = Canvas(), two = Canvas();
  {
    QPainter p(&one);
    DrawHintBox(30, 40, QStringLiteral("Париж|столица"), one.rect(), p);
  }
  {
    QPainter p(&two);
    DrawHintBox(30, 40, QStringLiteral("Париж\nстолица Франции"), two.rect(), p);
  }
  const QRect box = Painted(one);
  EXPECT_EQ(box.topLeft(), QPoint(30, 40));
  EXPECT_EQ(QColor(one.pixel(box.topLeft())), line);
  EXPECT_EQ(QColor(one.pixel(box.bottomRight())), line);
  EXPECT_EQ(QColor(one.pixel(31, 41)), fill);
  // Line breaks still start new lines; nothing is wrapped otherwise.
  const QRect lines = Painted(two);
  EXPECT_GT(lines.height(), box.height());
  EXPECT_GT(lines.width(), box.width());
}

}  // namespace
}  // namespace orvix
