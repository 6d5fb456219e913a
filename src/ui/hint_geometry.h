#pragma once
// The geometry of the oval hint bubble: an ellipse around the text block
// (and picture), a pointed tail from the upper edge to a top corner, and a
// shadow offset down and left. Window coordinates, y downwards.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace orvix {

// The point where a line of slope parameter k (negative) touches the
// ellipse of semi-axes a (horizontal) and b, relative to the ellipse's
// upper-right quadrant: mirrored about the centre it gives a tail base.
QPoint OvalTailPoint(int a, int b, double k);

// The slope parameters of the tail's two bases.
inline constexpr double kTailBase1Slope = -0.7;
inline constexpr double kTailBase2Slope = -0.2;

// The text before the first "|": the part of a hint that is shown.
QString ShortHint(const QString& hint);

struct TOvalHintLayout {
  QSize Size;      // of the whole box, shadow included
  int ShadowSize = 0;
  QRect TextRect;  // where the text is drawn, centred
  QPoint Picture;  // top-left of the picture
  QPoint TailBase1, TailBase2, TailTip;
  bool TailRight = false;  // the tail points to the upper-right corner
  // The ellipse's centre and the two tail points of OvalTailPoint, kept for
  // turning the tail.
  QPoint Centre, Base1, Base2;

  // The bubble's ellipse; its shadow is the same ellipse moved by
  // (-ShadowSize, +ShadowSize).
  QRect Ellipse() const;
  QRect ShadowEllipse() const;
  // Mirrors the tail about the ellipse's vertical axis, to the upper right.
  void TurnTailRight();
};

// The bubble around a text block of `text` size and a picture of `picture`
// size (empty: none, and the text starts at the left of the oval), with
// `gap` pixels between the text block and the oval above and below.
TOvalHintLayout OvalHintLayout(QSize text, QSize picture, int gap, int shadowSize);

// The hint window's bubble: a text block at least twice as wide as high, so
// that a one-word hint still gets an oval rather than a circle.
TOvalHintLayout HintWindowLayout(QSize text, QSize picture, int gap, int shadowSize);

// The gap between the picture and the text.
inline constexpr int kHintPictureSpacing = 5;

}  // namespace orvix
