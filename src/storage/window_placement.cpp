/*
 * Does the arithmetic of window placement without touching a window: it turns rectangles into four
 * comma-separated edges and back, computes default positions and moves rectangles onto screens.
 * Saving goes through RectEdges and FormatFourNumbers; restoring goes back through
 * ParseFourNumbers, NormalRect and BringOntoScreens.
 */
#include "storage/window_placement.h"

#include "storage/prop_words.h"

#include <algorithm>
#include <limits>

namespace orvix {

QString FormatFourNumbers(const std::array<int, 4>& Values) {
  return QStringLiteral("%1,%2,%3,%4").arg(Values[0]).arg(Values[1]).arg(Values[2]).arg(Values[3]);
}

std::array<int, 4> ParseFourNumbers(const QString& Text) {
  static const QString delimiters = QStringLiteral(", ");
  std::array<int, 4> values{};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    // A word that is no number becomes 0: "10,20,810,x" gives {10, 20, 810, 0}, whose height of
    // -20 makes RestorePosition reject it unless the window has a fixed size.
    const int value = GetWord(i + 1, Text, delimiters).toInt(&ok);
    values[i] = ok ? value : 0;
  }
  return values;
}

QRect NormalRect(const TWindowPlacement& Placement) {
  const auto& e = Placement.NormPos;
  return QRect(QPoint(e[0], e[1]), QSize(e[2] - e[0], e[3] - e[1]));
}

std::array<int, 4> RectEdges(const QRect& Rect) {
  // The far edges are exclusive, unlike QRect::right(): a width of 800 at left 10 gives 810, not
  // 809, and NormalRect subtracts it back to 800.
  return {Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()};
}

TDefaultWindowReference ReferenceOf(TDefaultWindowPos Pos) {
  // Positions must stay numbered in groups of nine per reference, in the order of Suffix below: 13
  // is reference 1 with suffix 4, Top.
  return static_cast<TDefaultWindowReference>(static_cast<int>(Pos) / 9);
}

QRect DefaultWindowRect(TDefaultWindowPos Pos, const QRect& Reference, int Width, int Height) {
  enum Suffix { Center, Left, LeftTop, LeftBottom, Top, Right, RightTop, RightBottom, Bottom };
  const int suffix = static_cast<int>(Pos) % 9;
  const int refLeft = Reference.left();
  const int refTop = Reference.top();
  const int refRight = Reference.left() + Reference.width();
  const int refBottom = Reference.top() + Reference.height();

  // Centred unless the suffix names a side: in a reference 1920 wide at 0, a window 800 wide gets
  // left 560, or 1120 for the right-hand suffixes.
  int left = (refLeft + refRight - Width) / 2;
  if (suffix == Left || suffix == LeftTop || suffix == LeftBottom) left = refLeft;
  if (suffix == Right || suffix == RightTop || suffix == RightBottom) left = refRight - Width;

  int top = (refTop + refBottom - Height) / 2;
  if (suffix == LeftBottom || suffix == RightBottom || suffix == Bottom) top = refBottom - Height;
  if (suffix == LeftTop || suffix == Top || suffix == RightTop) top = refTop;
  return QRect(left, top, Width, Height);
}

namespace {

// Squared distance between two rectangles; 0 when they touch or overlap.
long long Distance2(const QRect& A, const QRect& B) {
  const long long dx = std::max({0, B.left() - A.right(), A.left() - B.right()});
  const long long dy = std::max({0, B.top() - A.bottom(), A.top() - B.bottom()});
  return dx * dx + dy * dy;
}

// Start and length of a span of Length moved into [Lo, Lo + Room).
std::pair<int, int> FitSpan(int Start, int Length, int Lo, int Room) {
  Length = std::min(Length, Room);
  // Shortening first keeps the upper bound from falling below Lo, as std::clamp requires. Start
  // 1800 with Length 400 in [0, 1920) becomes 1520.
  Start = std::clamp(Start, Lo, Lo + Room - Length);
  return {Start, Length};
}

}  // namespace

QRect BringOntoScreens(const QRect& Rect, const QList<QRect>& Screens) {
  if (Screens.isEmpty()) return Rect;
  // No window is larger than all screens together: a damaged size would
  // otherwise ask for a window surface of any size.
  QRect all;
  for (const QRect& screen : Screens) all |= screen;
  const QRect sized(Rect.topLeft(), Rect.size().boundedTo(all.size()));
  // Any overlap with one screen keeps the position, even if most of the window lies outside.
  for (const QRect& screen : Screens)
    if (screen.intersects(sized)) return sized;
  const QRect* nearest = &Screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& screen : Screens) {
    const long long d = Distance2(sized, screen);
    // Strictly less, so of equally near screens the first in the list wins.
    if (d < best) {
      best = d;
      nearest = &screen;
    }
  }
  return FitInto(sized, *nearest);
}

QRect FitInto(const QRect& Rect, const QRect& Area) {
  const auto [left, width] = FitSpan(Rect.left(), Rect.width(), Area.left(), Area.width());
  const auto [top, height] = FitSpan(Rect.top(), Rect.height(), Area.top(), Area.height());
  return QRect(left, top, width, height);
}

}  // namespace orvix
