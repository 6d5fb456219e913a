// The oval bubble's geometry: the tail point formula and the layout of the
// box around a text block.

#include <gtest/gtest.h>

#include "ui/hint_geometry.h"

namespace orvix {
namespace {

TEST(OvalTailPoint, FollowsTheFormulaWithTiesRoundedToEven) {
  struct TCase {
    int A, B;
    double K;
    QPoint Expected;
  } cases[] = {
      {50, 20, -0.7, {39, 13}},
      {50, 20, -0.2, {30, 17}},   // k·u + 0.5 is a hair above -3.5
      {35, 14, -0.2, {21, 12}},   // u + 0.5 = 14.5 exactly: 14, not 15
      {100, 10, -0.7, {91, 5}},
      {19, 15, -0.2, {9, 14}},
  };
  for (const TCase& c : cases) {
    const QPoint p = OvalTailPoint(c.A, c.B, c.K);
    EXPECT_EQ(p, c.Expected) << c.A << " " << c.B << " " << c.K;
    // The bases sit on the ellipse, to the rounding of a pixel.
    const double onEllipse = double(p.x()) * p.x() / (c.A * c.A) + double(p.y()) * p.y() / (c.B * c.B);
    EXPECT_NEAR(onEllipse, 1.0, 0.15) << c.A << " " << c.B << " " << c.K;
  }
}

TEST(OvalHintLayout, OneWordHintGetsAnOvalTwiceAsWideAsTheTextIsHigh) {
  // A 10 x 14 text block is widened to 28: W 28, H 17, rx 15, ry 9; with the
  // gap 6 the oval is f = round(15 / 0.8 - 15) = 4 wider on each side.
  const TOvalHintLayout l = HintWindowLayout({10, 14}, {}, 6, 4);
  EXPECT_EQ(l.Size, QSize(42, 34));
  // Without a picture the text block starts at f + ShadowSize.
  EXPECT_EQ(l.TextRect, QRect(QPoint(8, 8), QPoint(37, 22)));
  EXPECT_EQ(l.Ellipse(), QRect(QPoint(4, 0), QPoint(41, 29)));
  EXPECT_EQ(l.ShadowEllipse(), QRect(QPoint(0, 4), QPoint(37, 33)));
  // The map's bubble keeps the measured width: rx 6, f = round(1.5) = 2.
  EXPECT_EQ(OvalHintLayout({10, 14}, {}, 6, 4).Size, QSize(20, 34));
}

TEST(OvalHintLayout, PictureGoesLeftOfTheTextAndIsCentredOnIt) {
  // W = 16 + 5 + 28 = 49: rx 25, f = round(25 / 0.8 - 25) = 6.
  const TOvalHintLayout l = HintWindowLayout({28, 14}, {16, 16}, 6, 4);
  EXPECT_EQ(l.Size, QSize(66, 34));
  EXPECT_EQ(l.TextRect.left(), 6 + 4 + 21);
  EXPECT_EQ(l.TextRect.right() + 1, 66 - 6);
  EXPECT_EQ(l.Picture, QPoint(10, (23 + 8 - 16) / 2));
}

TEST(OvalHintLayout, TailPointsToTheTopLeftCornerOrTurnedToTheTopRight) {
  TOvalHintLayout l = HintWindowLayout({60, 14}, {}, 6, 4);
  const int cx = l.Centre.x(), cy = l.Centre.y();
  EXPECT_EQ(l.TailTip, QPoint(4 + 5, 0));
  EXPECT_EQ(l.TailBase1, QPoint(cx - l.Base1.x(), cy - l.Base1.y()));
  EXPECT_EQ(l.TailBase2, QPoint(cx - l.Base2.x(), cy - l.Base2.y()));
  // The bases lie in the upper-left quarter, the second nearer the top.
  EXPECT_LT(l.TailBase1.x(), l.TailBase2.x());
  EXPECT_GT(l.TailBase1.y(), l.TailBase2.y());
  EXPECT_LT(l.TailBase2.x(), cx);

  l.TurnTailRight();
  EXPECT_TRUE(l.TailRight);
  EXPECT_EQ(l.TailTip, QPoint(l.Size.width() - 1, 0));
  EXPECT_EQ(l.TailBase1, QPoint(cx + l.Base2.x(), cy - l.Base2.y()));
  EXPECT_EQ(l.TailBase2, QPoint(cx + l.Base1.x(), cy - l.Base1.y()));
}

TEST(OvalHintLayout, GapsWithoutAFiniteOvalAreKeptInRange) {
  // A gap of 0 would need an infinitely wide oval, a negative one is none.
  for (int gap : {0, -5})
    EXPECT_EQ(OvalHintLayout({10, 14}, {}, gap, 4).Size, OvalHintLayout({10, 14}, {}, 1, 4).Size) << gap;
  EXPECT_EQ(OvalHintLayout({10, 14}, {}, 1'000'000, 4).Size, OvalHintLayout({10, 14}, {}, 100, 4).Size);
}

TEST(ShortHint, IsTheTextBeforeTheFirstBar) {
  EXPECT_EQ(ShortHint("Масштаб|Показать всю карту"), "Масштаб");
  EXPECT_EQ(ShortHint("Без черты"), "Без черты");
  EXPECT_EQ(ShortHint("|только длинная"), "");
}

}  // namespace
}  // namespace orvix
