/*
 * Turns the sizes of a hint's text and picture into the integer positions of an oval bubble,
 * without painting anything. The layout widens the text block until the oval passes through its
 * corners, then hangs the tail on two points of that oval. Turning the tail later reuses the
 * offsets stored with the layout.
 */
#include "ui/hint_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvix {
namespace {

// Rounds to the nearest integer, ties to even.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// A gap of 0 would need an infinitely wide oval; a huge one, a huge window.
constexpr int kMinGap = 1;
constexpr int kMaxGap = 100;

}  // namespace

// A line of slope k runs from the corner of the oval's bounding box; u is the horizontal distance
// to its nearer crossing with the oval, and the result is that crossing's offset from the centre.
// Needs positive a and b. With a = 40, b = 20, k = -0.7, u is about 9.8 and the result (30, 14).
QPoint OvalTailPoint(int a, int b, double k) {
  const double s = std::sqrt(-2 * k / (double(a) * b));
  const double t = k / b;
  const double u = (1.0 / a - t - s) / (t * t + 1.0 / (double(a) * a));
  return {a - RoundEven(u + 0.5), b + RoundEven(k * u + 0.5)};
}

QString ShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

QRect TOvalHintLayout::Ellipse() const {
  return QRect(QPoint(ShadowSize, 0), QPoint(Size.width() - 1, Size.height() - ShadowSize - 1));
}

QRect TOvalHintLayout::ShadowEllipse() const { return Ellipse().translated(-ShadowSize, ShadowSize); }

// The bases swap places as they are mirrored, so the outline's counter-clockwise run from first to
// second still takes the long way round.
void TOvalHintLayout::TurnTailRight() {
  TailRight = true;
  TailBase1 = {Centre.x() + Base2.x(), Centre.y() - Base2.y()};
  TailBase2 = {Centre.x() + Base1.x(), Centre.y() - Base1.y()};
  TailTip = {Size.width() - 1, 0};
}

TOvalHintLayout OvalHintLayout(QSize text, QSize picture, int gap, int shadowSize) {
  const int g = std::clamp(gap, kMinGap, kMaxGap);
  const int iw = picture.isEmpty() ? 0 : picture.width() + kHintPictureSpacing;
  const int ih = picture.isEmpty() ? 0 : picture.height();
  const int w = iw + text.width(), h = text.height() + 3;
  const int rx = w / 2 + 1, ry = h / 2 + 1;
  // How much wider than the text block the oval must be to pass the gap
  // above and below it.
  const double q = double(ry) / (g + ry);
  // Solves for the oval with semi-axes f + rx and g + ry that has the point (rx, ry) on it. As g
  // is at least 1, q stays below 1. With rx = 51, ry = 9, g = 12, f is 5.
  const int f = RoundEven(rx / std::sqrt(1 - q * q) - rx);

  TOvalHintLayout l;
  l.ShadowSize = shadowSize;
  l.Size = {shadowSize + 2 * (f + rx), shadowSize + 2 * g + 2 * ry};
  const int textLeft = f + shadowSize + iw, textTop = g + 2;
  const int textRight = l.Size.width() - f, textBottom = l.Size.height() - g - shadowSize - 1;
  l.TextRect = QRect(textLeft, textTop, textRight - textLeft, textBottom - textTop);
  l.Picture = {f + shadowSize, (textBottom + textTop - ih) / 2};
  l.Base1 = OvalTailPoint(f + rx, g + ry, kTailBase1Slope);
  l.Base2 = OvalTailPoint(f + rx, g + ry, kTailBase2Slope);
  l.Centre = {f + shadowSize + rx, g + ry};
  l.TailBase1 = {l.Centre.x() - l.Base1.x(), l.Centre.y() - l.Base1.y()};
  l.TailBase2 = {l.Centre.x() - l.Base2.x(), l.Centre.y() - l.Base2.y()};
  l.TailTip = {shadowSize + 5, 0};
  return l;
}

TOvalHintLayout HintWindowLayout(QSize text, QSize picture, int gap, int shadowSize) {
  return OvalHintLayout({std::max(text.width(), 2 * text.height()), text.height()}, picture, gap, shadowSize);
}

}  // namespace orvix
